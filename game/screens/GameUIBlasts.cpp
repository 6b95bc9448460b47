// Blasts drawn over the board: the line and area animations of special gems and the spark a
// colour bomb sends to each of its targets.

#include "engine/actions/Actions.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/BoardSprites.h"
#include "game/board/GameUtils.h"
#include "game/screens/GameUI.h"

namespace {

// Seconds per 100 design units of a colour-bomb spark.
constexpr float kSparkSpeed = 0.12f;

} // namespace

void GameUI::doSpeicalBombAnim(SPECIAL_BOMB_TYPE type, int cell, int) {
    const AutoSceneSize* size = AutoSceneSize::getInstance();
    const engine::Vec2 centre = GameUtils::GetBlockPos(cell);
    const char* frames = nullptr;
    int last = 0;
    engine::Vec2 at = centre;
    float rotation = 0;
    switch (type) {
    case BOMB_COLUMN:
        frames = "gem_special_h_%d.png";
        last = 4;
        at = {centre.x, size->boardAreaCenter.y - 50};
        rotation = 90;
        break;
    case BOMB_ROW:
        frames = "gem_special_h_%d.png";
        last = 4;
        at = {size->boardAreaCenter.x, centre.y};
        break;
    case BOMB_AREA:
    case BOMB_BIG_AREA:
        frames = "gem_special_area_%d.png";
        last = 2;
        break;
    default:
        return;
    }
    if (!m_bombEffectBatch) {
        return;
    }
    engine::Node* blast = board::frameSprite(board::frameName(frames, 0));
    blast->setScale(size->boardScale);
    blast->setRotation(rotation);
    blast->setPosition(at);
    m_bombEffectBatch->addChild(blast);
    blast->runAction(engine::Sequence::create(board::frameAnimation(frames, 0, last, 0.1f),
                                              engine::RemoveSelf::create()));
}

float GameUI::magicFlyAnim(int fromCell, int toCell) {
    // Without the effect layer only the flight time is given.
    engine::Node* spark = nullptr;
    if (m_boardLayers[3]) {
        spark = board::frameSprite("magic_fly.png");
        spark->setAnchorPoint({0.8f, 0.5f});
        m_boardLayers[3]->addChild(spark);
    }
    return FlyNodeTo(spark, GameUtils::GetBlockPos(fromCell), GameUtils::GetBlockPos(toCell),
                     kSparkSpeed, true, 0);
}
