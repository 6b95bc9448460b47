/*
 * Runs a fading jiggle on a node: the scale swings around 1 by ever smaller amounts and ends at
 * exactly 1.0 after 6 * 0.1 = 0.6 s.
 */
#include "Classes/Utils/EffectUtils.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

void EffectUtils::addNodeJogglingEffect(engine::Node* node, int tag) {
    if (!node) {
        return;
    }
    constexpr float STEP = 0.1f;
    auto* jiggle = engine::Sequence::create(
        {engine::ScaleTo::create(STEP, 1.15f), engine::ScaleTo::create(STEP, 0.9f),
         engine::ScaleTo::create(STEP, 1.1f), engine::ScaleTo::create(STEP, 0.95f),
         engine::ScaleTo::create(STEP, 1.05f), engine::ScaleTo::create(STEP, 1.0f)});
    jiggle->setTag(tag);
    node->runAction(jiggle);
}
