// The HUD's short animations at a cell for the tools (the hammer's swing, the wand's turn, the
// cross on a cell a tool cannot act on) and the bonus-time banner over the board.

#include "engine/actions/Action.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameUtils.h"
#include "game/screens/GameUI.h"

namespace {

constexpr int TOOL_ANIM_Z = 99;

// A picture turning about its anchor from 50° by `degrees` in `seconds`, then removed.
void swing(engine::Node* layer, const char* file, int cell, const engine::Vec2& offset,
           const engine::Vec2& anchor, float degrees, float seconds) {
    engine::Sprite* tool = layer ? engine::Sprite::create(file) : nullptr;
    if (!tool) {
        engine::log("[GameUI] tool animation picture missing");
        return;
    }
    tool->setAnchorPoint(anchor);
    tool->setPosition(GameUtils::GetBlockPos(cell) + offset);
    tool->setRotation(50);
    layer->addChild(tool, TOOL_ANIM_Z);
    tool->runAction(engine::Sequence::create(engine::RotateBy::create(seconds, degrees),
                                             engine::RemoveSelf::create()));
}

} // namespace

void GameUI::showHammerAnim(int cell) {
    swing(m_hudLayer, "image/tool_icon_2.png", cell, {50, 0}, {0.72f, 0.23f}, -80, 0.2f);
}

void GameUI::showMagicAnim(int cell) {
    swing(m_hudLayer, "image/tool_icon_4.png", cell, {20, -20}, {0.72f, 0.21f}, -360, 0.5f);
}

void GameUI::showXAnim(int cell) {
    engine::Sprite* cross = m_crossLayer ? engine::Sprite::create("normalgame/x.png") : nullptr;
    if (!cross) {
        engine::log("[GameUI] tool animation picture missing");
        return;
    }
    cross->setPosition(GameUtils::GetBlockPos(cell));
    cross->setOpacity(0);
    m_crossLayer->addChild(cross, 1);
    cross->runAction(
        engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.5f),
                                 engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
}

void GameUI::bonusTimeEffect() {
    if (!m_effectLayer) {
        return;
    }
    const engine::Vec2 centre = AutoSceneSize::getInstance()->boardAreaCenter;
    engine::Sprite* background = engine::Sprite::create("game/bonusTime_bg.png");
    engine::Sprite* flash = engine::Sprite::create("game/bonusTime_0.png");
    engine::Sprite* title = engine::Sprite::create("game/bonusTime_1.png");
    if (!background || !flash || !title) {
        engine::log("[GameUI] bonus time pictures missing");
        return;
    }
    for (engine::Sprite* sprite : {background, flash, title}) {
        sprite->setPosition(centre);
        m_effectLayer->addChild(sprite);
    }
    // The flash shrinks into place and goes; the banner and its title follow for a second.
    flash->setScale(1.5f);
    flash->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.0f),
                                              engine::RemoveSelf::create()));
    for (engine::Sprite* sprite : {background, title}) {
        sprite->setVisible(false);
        sprite->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f), engine::Show::create(),
            engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
    }
    background->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1, 2), engine::ScaleTo::create(0.1f, 2, 2))));
}
