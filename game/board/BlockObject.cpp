/*
 * Holds one cell's layers packed in `m_code` and keeps its sprites in step with them.
 * `setBlockLayer` has to come before `create` for the sprites to land on the board layers. A hit
 * goes through `Bomb` or `BombMid`, which lower a layer count through the setters; these mark the
 * layer dirty and `resetBlock` redraws it. `newTop` and `moveTopToBlockObject` write the code
 * directly and see to the drawing themselves. `update` ends the per-frame flags and runs down the
 * hold and slide timers.
 */
#include "game/board/BlockObject.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/BoardSprites.h"
#include "game/board/GameUtils.h"

#include <algorithm>

namespace {

// Frames of the burst a top plays when hit, by top kind.
int topBurstFrames(int kind) {
    // A kind that falls to the default has no burst, and 0 makes `playTopBurst` return before it
    // builds a frame name.
    switch (kind) {
    case TOP_STONE:
    case TOP_DIRT:
    case TOP_VIRUS:
        return 5;
    case TOP_LOCK:
        return 6;
    case TOP_COVER:
        return 4;
    default:
        return 0;
    }
}

float boardScale() {
    return AutoSceneSize::getInstance()->boardScale;
}

void removeAll(std::vector<engine::RefPtr<engine::Node>>& sprites) {
    // The vector's references keep each node alive until `clear`, after it has left its parent.
    for (auto& sprite : sprites) {
        if (sprite) {
            sprite->removeFromParentAndCleanup(true);
        }
    }
    sprites.clear();
}

} // namespace

BlockObject::~BlockObject() {
    // The sprites' actions may call back into this cell; they end with it.
    clearTopSprites();
    clearMidSprites();
    clearBottomSprites();
}

void BlockObject::bindMasks(board::BoardMasks* masks, int cell) {
    using board::BoardMasks;
    m_holding.bind(masks, &BoardMasks::holding, cell);
    m_topMoving.bind(masks, &BoardMasks::topMoving, cell);
    m_topMovedNow.bind(masks, &BoardMasks::topMovedNow, cell);
    m_topProtectedNow.bind(masks, &BoardMasks::topProtectedNow, cell);
    m_topHitNow.bind(masks, &BoardMasks::topHitNow, cell);
    m_midHitNow.bind(masks, &BoardMasks::midHitNow, cell);
}

// -- fields

void BlockObject::setTopType(BLOCK_TOP_TYPE type) {
    if (getTopType() != type) {
        m_code = board::withBlockField(m_code, board::FIELD_TOP_TYPE, type);
        m_topDirty = true;
    }
}

void BlockObject::setTopNum(int num) {
    // Compares with the low four bits, the part the field can hold: `setTopNum(16)` on a count of
    // 0 is no change and causes no redraw.
    if (getTopNum() != (num & 0xF)) {
        m_code = board::withBlockField(m_code, board::FIELD_TOP_NUM, num);
        m_topDirty = true;
    }
}

void BlockObject::setMidType(BLOCK_MID_TYPE type) {
    if (getMidType() != type) {
        m_code = board::withBlockField(m_code, board::FIELD_MID_TYPE, type);
        m_midDirty = true;
    }
}

void BlockObject::setMidNum(int num) {
    if (getMidNum() != (num & 0xF)) {
        m_code = board::withBlockField(m_code, board::FIELD_MID_NUM, num);
        m_midDirty = true;
    }
}

void BlockObject::setIsNewWithGem(bool fixed) {
    // Marks nothing dirty, since no drawing depends on this field.
    m_code = board::withBlockField(m_code, board::FIELD_NEW_WITH_GEM, fixed ? 1 : 0);
}

// -- predicates

// -- set-up and drawing

void BlockObject::setBlockLayer(engine::Node* bottom, engine::Node* mid, engine::Node* top,
                                engine::Node* effect) {
    m_bottomLayer = bottom;
    m_midLayer = mid;
    m_topLayer = top;
    m_boardFxLayer = effect;
}

void BlockObject::create(int code) {
    m_code = code;
    if (code != 0) {
        drawBottom();
        drawMid();
        drawTop();
    }
}

// Redraws just what the setters marked; the draw methods clear the marks. The bottom has no mark,
// so a changed bottom needs a direct call to `drawBottom`.
void BlockObject::resetBlock() {
    if (m_topDirty) {
        drawTop();
    }
    if (m_midDirty) {
        drawMid();
    }
}

void BlockObject::clearTopSprites() {
    removeAll(m_sprites);
}
void BlockObject::clearMidSprites() {
    removeAll(m_midSprites);
}

void BlockObject::clearBottomSprites() {
    removeAll(m_bottomSprites);
    // The overlay is held apart from the other bottom sprites because the door and coil-gun
    // animations run on it, so it has to be removed separately.
    if (m_overlay) {
        m_overlay->removeFromParentAndCleanup(true);
        m_overlay.reset();
    }
}

void BlockObject::drawBottom() {
    clearBottomSprites();
    if (m_code == 0) {
        return;
    }
    const engine::Vec2 centre = GameUtils::GetBlockPos(m_pos);
    const float scale = boardScale();
    const float cell = AutoSceneSize::getInstance()->cellSize;
    auto place = [&](engine::Node* layer, const std::string& frame, engine::Vec2 at) {
        engine::Node* sprite = board::frameSprite(frame);
        sprite->setPosition(at);
        sprite->setScale(scale);
        board::addTo(layer, sprite);
        m_bottomSprites.emplace_back(sprite);
        return sprite;
    };
    auto overlay = [&](engine::Node* layer, const std::string& frame, engine::Vec2 at) {
        engine::Node* sprite = board::frameSprite(frame);
        sprite->setPosition(at);
        sprite->setScale(scale);
        board::addTo(layer, sprite);
        m_overlay = sprite;
        return sprite;
    };

    const int bottom = getBottomType();
    // Holes and spawners get no floor tile.
    if (bottom != BOTTOM_NONE && !isSpawner()) {
        engine::Node* tile = place(m_bottomLayer.get(), "block.png", centre);
        const float width = tile->getContentSize().width;
        // Stretches the tile to exactly one cell whatever its picture size: a picture 100 wide in
        // a cell of 75 gets scale 0.75. A width of 0 would divide by zero, so it takes the board
        // scale.
        tile->setScale(width > 0 ? cell / width : scale);
    }
    switch (bottom) {
    case BOTTOM_ROPE:
        // The parameter is a set of edge bits, and both ropes may be present. With a cell of 75
        // the right rope sits 37.5 to the right of the centre; the lower one is the same picture
        // turned by 90 degrees.
        if (getParam() & ROPE_RIGHT) {
            place(m_topLayer.get(), "rope.png", centre + engine::Vec2(cell / 2, 0));
        }
        if (getParam() & ROPE_DOWN) {
            place(m_topLayer.get(), "rope.png", centre - engine::Vec2(0, cell / 2))
                ->setRotation(90);
        }
        break;
    case BOTTOM_DOOR_IN: {
        place(m_bottomLayer.get(), "block_b_3_a.png", centre);
        // The entrance glows at its lower edge and the exit at its upper one, the edges `edgeOpen`
        // closes to ordinary moves. With a cell of 75 this is 30.5 below the centre.
        const engine::Vec2 at = centre + engine::Vec2(0, -cell / 2 + 7);
        // The glow's pulse uses plain scales, not multiples of the board scale.
        place(m_topLayer.get(), "block_door_effect.png", at)
            ->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0, 0.2f), engine::ScaleTo::create(0.8f, 1.3f))));
        // Stays hidden until `playDoorAnimation` shows it.
        overlay(m_topLayer.get(), "block_door_effect_0.png", at)->setVisible(false);
        break;
    }
    case BOTTOM_DOOR_OUT: {
        place(m_topLayer.get(), "block_b_4_a.png", centre);
        const engine::Vec2 at = centre + engine::Vec2(0, cell / 2 - 7);
        // The zero-length steps reset opacity and scale at the start of each round; without the
        // `FadeIn` the glow would stay invisible after its first fade-out.
        place(m_topLayer.get(), "block_door_effect.png", at)
            ->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::FadeIn::create(0), engine::ScaleTo::create(0, 0.2f),
                engine::ScaleTo::create(0.8f, 1.1f), engine::FadeOut::create(0.4f))));
        overlay(m_topLayer.get(), "block_door_effect_0.png", at)->setVisible(false);
        break;
    }
    case BOTTOM_DIRT_SOURCE:
        place(m_bottomLayer.get(), "block_b_5_a.png", centre);
        overlay(m_bottomLayer.get(), "block_b_5_b.png", centre)
            ->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));
        break;
    case BOTTOM_MAGNET:
        place(m_topLayer.get(), "block_b_6_a.png", centre);
        break;
    case BOTTOM_COIL_GUN:
        place(m_topLayer.get(), "block_b_7_a.png", centre);
        overlay(m_topLayer.get(), "block_b_7_b.png", centre + engine::Vec2(-1, -25));
        place(m_bottomLayer.get(), "block_m_11_a.png", centre);
        break;
    case BOTTOM_DECOR:
        place(m_bottomLayer.get(), "block_m_11_a.png", centre);
        break;
    default:
        break;
    }
}

void BlockObject::drawMid() {
    m_midDirty = false;
    clearMidSprites();
    // The picture number is the layer count plus 10, so one layer uses `block_m_11_a.png` and two
    // use `block_m_12_a.png`.
    if (getMidType() == MID_FLOOR && getMidNum() != 0) {
        engine::Node* sprite =
            board::frameSprite(board::frameName("block_m_%d_a.png", getMidNum() + 10));
        sprite->setPosition(GameUtils::GetBlockPos(m_pos));
        sprite->setScale(boardScale());
        board::addTo(m_midLayer.get(), sprite);
        m_midSprites.emplace_back(sprite);
    }
}

void BlockObject::drawTop() {
    m_topDirty = false;
    // Clearing comes before the early return, so a top that has lost its last layer disappears.
    clearTopSprites();
    const int kind = getTopType();
    const int count = getTopNum();
    if (kind == TOP_NONE || count == 0) {
        return;
    }
    // Kind and count share one picture number: kind 1 with 3 layers gives 13 and
    // `block_t_13_a.png`.
    const int number = kind * 10 + count;
    const engine::Vec2 centre = GameUtils::GetBlockPos(m_pos);
    const float scale = boardScale();
    auto add = [&](const char* format) {
        engine::Node* sprite = board::frameSprite(board::frameName(format, number));
        sprite->setPosition(centre);
        sprite->setScale(scale);
        board::addTo(m_topLayer.get(), sprite);
        m_sprites.emplace_back(sprite);
        return sprite;
    };
    // The base picture is added first and so stays at the front of `m_sprites`, where `moveTop`
    // takes the position to slide from.
    add("block_t_%d_a.png");
    if (kind == TOP_DIRT) {
        add("block_t_%d_b.png")
            ->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));
    } else if (kind == TOP_VIRUS) {
        add("block_t_%d_b1.png");
        add("block_t_%d_b2.png");
        add("block_t_%d_c_0.png")->setVisible(false);
    } else if (kind == TOP_EGG_NEST && count == 1) {
        add("block_t_%d_b.png");
        add("block_t_%d_c_0.png")->setVisible(false);
    }
}

// -- hits

bool BlockObject::Bomb() {
    const int top = getTopType();
    // Relies on the kinds from `TOP_STONE` to `TOP_EGG_NEST` being consecutive. A top in this
    // range shields the piece from the whole hit, even when the hit takes its last layer or
    // `BombTop` ignores it.
    if (top >= TOP_STONE && top <= TOP_EGG_NEST) {
        BombTop();
        return false;
    }
    const int bottom = getBottomType();
    // Without a top, the piece is hit unless the cell is a hole, a dirt source or a spawner.
    return bottom != BOTTOM_NONE && bottom != BOTTOM_DIRT_SOURCE && !isSpawner();
}

void BlockObject::BombTop() {
    // A top loses at most one layer between two updates: two blasts reaching a count of 3 in the
    // same frame leave 2, not 1. A protected top loses none.
    if (m_topProtectedNow || m_topHitNow) {
        return;
    }
    m_topHitNow = true;
    setTopNum(std::max(getTopNum() - 1, 0));
    // Keeps pieces from moving through the cell for half a second after the hit.
    hold(0.5f);
    const int kind = getTopType();
    if (kind >= TOP_STONE && kind <= TOP_EGG_NEST) {
        playTopBurst(kind);
        board::playEffect("block_bomb.mp3");
    }
    // The redraw drops the old top sprites, but the burst is on the effect layer and plays on.
    resetBlock();
}

void BlockObject::playTopBurst(int kind) {
    const int frames = topBurstFrames(kind);
    if (frames == 0 || !m_boardFxLayer) {
        return;
    }
    // The virus has no burst pictures of its own here and borrows those of the dirt.
    const int art = kind == TOP_VIRUS ? TOP_DIRT : kind;
    // Only the kind is filled in at this point; the second `%d` is appended afterwards and stays
    // open for the frame number. Kind 1 gives `block_bomb_effect_t_1_%d.png`, played from frame 0
    // to 4.
    const std::string format = board::frameName("block_bomb_effect_t_%d_", art) + "%d.png";
    engine::Node* burst = board::frameSprite(board::frameName(format.c_str(), 0));
    burst->setPosition(GameUtils::GetBlockPos(m_pos));
    burst->setScale(boardScale());
    board::addTo(m_boardFxLayer.get(), burst);
    burst->runAction(engine::Sequence::create(
        board::frameAnimation(format.c_str(), 0, frames - 1, 0.08f), engine::RemoveSelf::create()));
}

void BlockObject::BombMid() {
    // As with the top, one layer at most goes between two updates, but the mid neither checks
    // protection nor holds the cell.
    if (m_midHitNow) {
        return;
    }
    m_midHitNow = true;
    setMidNum(std::max(getMidNum() - 1, 0));
    resetBlock();
    board::playEffect("block_bomb.mp3");
}

void BlockObject::newTop(BLOCK_TOP_TYPE kind, int num) {
    // `update` does not clear this mark, as it stands for the whole move and not for one frame.
    m_topNewThisMove = true;
    m_code = board::withBlockField(m_code, board::FIELD_TOP_TYPE, kind);
    // Only stone uses `num`. A nest starts with 3 layers, and a lock keeps the count already in
    // the code, so that must be set beforehand or nothing is drawn.
    switch (kind) {
    case TOP_STONE:
        m_code = board::withBlockField(m_code, board::FIELD_TOP_NUM, num);
        break;
    case TOP_EGG_NEST:
        m_code = board::withBlockField(m_code, board::FIELD_TOP_NUM, 3);
        break;
    case TOP_LOCK:
        break;
    default:
        m_code = board::withBlockField(m_code, board::FIELD_TOP_NUM, 1);
        break;
    }
    drawTop();
    const float scale = boardScale();
    for (auto& sprite : m_sprites) {
        // `drawTop` has just placed the sprites at full size; starting from 0 lets them grow in.
        // The last step ends on the board scale, the size `drawTop` gives.
        sprite->setScale(0);
        sprite->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.3f * scale),
                                                   engine::ScaleTo::create(0.1f, 0.8f * scale),
                                                   engine::ScaleTo::create(0.1f, 0.11f * scale),
                                                   engine::ScaleTo::create(0.1f, scale)));
    }
}

void BlockObject::moveTopToBlockObject(BlockObject* dst) {
    // A top moves only onto another cell without one, so no existing top is overwritten.
    if (!dst || dst == this || dst->getTopType() != TOP_NONE) {
        return;
    }
    dst->m_code = board::withBlockField(dst->m_code, board::FIELD_TOP_TYPE, getTopType());
    dst->m_code = board::withBlockField(dst->m_code, board::FIELD_TOP_NUM, getTopNum());
    m_code = board::withBlockField(m_code, board::FIELD_TOP_TYPE, TOP_NONE);
    m_code = board::withBlockField(m_code, board::FIELD_TOP_NUM, 0);
    // Leftover sprites must leave their layer first, because replacing the vector alone would not
    // take them off the screen.
    dst->clearTopSprites();
    // The sprites themselves change owner instead of being redrawn, so the slide can start from
    // where they stand now.
    dst->m_sprites = std::move(m_sprites);
    m_sprites.clear();
    dst->moveTop();
    dst->m_topMovedNow = true;
    // The source has no top in its code any more, so this only clears its sprite list and dirty
    // mark.
    drawTop();
}

void BlockObject::moveTop() {
    if (m_sprites.empty()) {
        return;
    }
    m_topMoving = true;
    // The slide takes 0.3 s plus a 0.2 s wait, so its own callback at 0.5 s normally comes before
    // this bound of 0.55 s.
    m_topMoveLeft = kTopSlideBound;
    // One offset, measured from the first sprite, moves them all and keeps their places relative
    // to each other.
    const engine::Vec2 offset = GameUtils::GetBlockPos(m_pos) - m_sprites.front()->getPosition();
    for (std::size_t i = 0; i < m_sprites.size(); ++i) {
        engine::Node* sprite = m_sprites[i].get();
        const float scale = sprite->getScale();
        engine::FiniteTimeAction* slide = engine::Spawn::create(
            engine::MoveBy::create(0.3f, offset),
            engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.5f * scale),
                                     engine::ScaleTo::create(0.15f, scale)));
        // The first sprite ends the slide for the whole top.
        engine::FiniteTimeAction* done =
            i == 0 ? engine::CallFunc::create([this] { m_topMoving = false; }) : nullptr;
        sprite->runAction(engine::Sequence::create(slide, engine::DelayTime::create(0.2f), done));
    }
}

void BlockObject::update(float dt) {
    // These flags last from the moment they are set until this cell's next update, so rules that
    // read them must run before it.
    m_topMovedNow = false;
    m_topProtectedNow = false;
    m_topHitNow = false;
    m_midHitNow = false;
    if (m_topMoving) {
        m_topMoveLeft -= dt;
        m_topMoving = m_topMoveLeft > 0;
    }
    if (m_holding) {
        // `hold(0.5f)` with steps of 0.2 s leaves 0.3, 0.1 and then 0, so the cell is released on
        // the third update.
        m_holdTime = std::max(m_holdTime - dt, 0.0f);
        m_holding = m_holdTime > 0;
    }
}

void BlockObject::hold(float seconds) {
    // Replaces the time left instead of adding to it, so a shorter hold cuts a longer one short.
    m_holding = true;
    m_holdTime = seconds;
}

void BlockObject::playDoorAnimation() {
    const int bottom = getBottomType();
    // Other bottom kinds keep their own sprite in `m_overlay`, hence the check of the kind. A call
    // while the glow is still playing is dropped, so animations do not pile up.
    if ((bottom != BOTTOM_DOOR_IN && bottom != BOTTOM_DOOR_OUT) || !m_overlay ||
        m_overlay->getNumberOfRunningActions() > 0) {
        return;
    }
    m_overlay->runAction(engine::Sequence::create(
        engine::Show::create(), board::frameAnimation("block_door_effect_%d.png", 0, 5, 0.1f),
        engine::Hide::create()));
}

void BlockObject::playCoilGunAnimation() {
    if (getBottomType() != BOTTOM_COIL_GUN || !m_overlay ||
        m_overlay->getNumberOfRunningActions() > 0) {
        return;
    }
    // Each call turns the barrel half a circle from where it stands, so two calls bring it back
    // round.
    m_overlay->runAction(engine::RotateBy::create(0.6f, 180));
}
