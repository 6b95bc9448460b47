/*
 * Holds the piece of one board cell: its code, the node tree that draws it, its animations and the
 * blasts it sets off. The object stays with its cell while pieces travel: toGemObject() and
 * exChangeWithGemObject() hand code, nodes and pending blast to another object, whose Move() or
 * DoorMove() then brings the node over and ends in land(). Blasts are not carried out here but
 * passed to a handler the board registers. Flags bound to the board's masks describe the cell, so
 * they stay behind when a piece leaves.
 */
#include "game/board/GemObject.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/BoardSprites.h"
#include "game/board/GameUtils.h"

#include <algorithm>

namespace {

constexpr int kGemZOrder = 666;

float boardScale() {
    return AutoSceneSize::getInstance()->boardScale;
}

// The scales are plain 1.1 and 1.0 because this runs on child sprites; the parent node already
// carries the board scale.
engine::ActionInterval* pulse() {
    return engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.1f),
                                    engine::ScaleTo::create(0.3f, 1.0f));
}

// Line-gem arrows drift outwards while fading out, then come back while fading in.
engine::Action* arrowDrift(engine::Vec2 outwards) {
    // The two moves cancel out, so the arrow is back at its starting point after each round of 0.6
    // s and does not creep away.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.5f, outwards),
                              engine::FadeOut::create(0.5f)),
        engine::Spawn::create(engine::MoveBy::create(0.1f, outwards * -1.0f),
                              engine::FadeIn::create(0.1f))));
}

// `first` and `back` must be opposite angles, such as 30 and -30, or the sprite turns a little
// further with each round.
engine::Action* rock(float first, float firstTime, float back, float backTime) {
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(firstTime, first), engine::RotateBy::create(backTime, back)));
}

// Up 30, down 60, up 30: the bees' flight.
engine::Action* bob() {
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.1f, {0, 30}), engine::MoveBy::create(0.2f, {0, -60}),
        engine::MoveBy::create(0.1f, {0, 30})));
}

} // namespace

// Running actions call back through a captured `this`, so the sprite and bee nodes still held here
// are taken off the scene with the object.
GemObject::~GemObject() {
    clear();
}

// -- set-up

void GemObject::bindMasks(board::BoardMasks* masks, int cell) {
    using board::BoardMasks;
    m_moving.bind(masks, &BoardMasks::moving, cell);
    m_busy.bind(masks, &BoardMasks::busy, cell);
    m_beeTarget.bind(masks, &BoardMasks::beeTarget, cell);
    m_justCreated.bind(masks, &BoardMasks::justCreated, cell);
    m_needCheck.bind(masks, &BoardMasks::needCheck, cell);
    m_preBomb.bind(masks, &BoardMasks::preBomb, cell);
}

void GemObject::setGemLayer(engine::Node* gemLayer, engine::Node* boardFxLayer) {
    m_gemLayer = gemLayer;
    m_boardFxLayer = boardFxLayer;
}

// There is room for one listener: a second call replaces the first.
void GemObject::AddDoSpecialBombEvent(const void* target, SpecialBombHandler handler) {
    m_bombTarget = target;
    m_bombHandler = std::move(handler);
}

void GemObject::removeDoSpecialBombEvent(const void* target) {
    // A listener that has since been replaced must not remove its successor, hence the comparison.
    if (m_bombTarget == target) {
        m_bombTarget = nullptr;
        m_bombHandler = nullptr;
    }
}

void GemObject::DoSpecialBomb(SPECIAL_BOMB_TYPE type, GEM_COLOR colour, int pos, float delay) {
    if (m_bombHandler) {
        m_bombHandler(type, colour, pos, delay);
    }
}

// -- making and clearing

void GemObject::newGem(int code) {
    // The old piece goes first, since clear() also zeroes m_code. With code 0 the cell simply
    // stays empty, and the moving, busy and pending-blast values below are left as they were.
    clear();
    m_code = code;
    if (code == 0) {
        return;
    }
    m_moving = false;
    m_busy = false;
    // -1 means that no blast is pending; 0 would mean one that is due.
    m_preBomb = -1;

    m_sprite = engine::Node::create();
    m_sprite->setScale(boardScale());
    m_sprite->setPosition(GameUtils::GetBlockPos(m_pos));
    board::addTo(m_gemLayer.get(), m_sprite.get(), kGemZOrder);

    // The colour is an addend of the code, so adding a draw from 1 to m_colorCount settles it.
    // This has to happen before addTypeSprites(), which builds frame names from the colour. The
    // max() keeps the range valid when the count is 0.
    if (getColor() == GEM_COLOR_ANY) {
        m_code += engine::randomInt(1, std::max(m_colorCount, 1));
    }
    addTypeSprites();
}

// Adds a child to the piece's node and appends it to m_sprites. The order of calls matters,
// because other methods find sprites by index: setTimeBombLife() takes entry 1, beeFlyOff()
// entries 4 and 5.
engine::Node* GemObject::addSprite(const std::string& frame, float x, float y) {
    engine::Node* sprite = board::frameSprite(frame);
    sprite->setPosition(x, y);
    m_sprite->addChild(sprite);
    m_sprites.emplace_back(sprite);
    return sprite;
}

void GemObject::addTypeSprites() {
    using board::frameName;
    const int c = getColor();
    switch (static_cast<int>(getType())) {
    case GEM_NORMAL:
    case GEM_PLAIN_19:
    case GEM_PLAIN_20:
        addSprite(frameName("gem_sprite_%d.png", c));
        break;
    case GEM_TIME:
        addSprite(frameName("gem_sprite_%d.png", c));
        addSprite(frameName("gem_5_%d_a.png", c));
        break;
    case GEM_LINE_COLUMN:
        addSprite(frameName("gem_line_%d.png", c))
            ->runAction(engine::RepeatForever::create(pulse()));
        addSprite(frameName("gem_sprite_%d.png", c));
        addSprite("arrow.png", 0, 35)->runAction(arrowDrift({0, 7}));
        {
            engine::Node* down = addSprite("arrow.png", 0, -35);
            // The unrotated arrow serves the upward drift, so the same frame is turned by 180
            // degrees here and by 90 either way in the row gem.
            down->setRotation(180);
            down->runAction(arrowDrift({0, -7}));
        }
        break;
    case GEM_LINE_ROW: {
        addSprite(frameName("gem_line_%d.png", c))
            ->runAction(engine::RepeatForever::create(pulse()));
        addSprite(frameName("gem_sprite_%d.png", c));
        engine::Node* left = addSprite("arrow.png", -35, 0);
        left->setRotation(-90);
        left->runAction(arrowDrift({-7, 0}));
        engine::Node* right = addSprite("arrow.png", 35, 0);
        right->setRotation(90);
        right->runAction(arrowDrift({7, 0}));
        break;
    }
    case GEM_AREA:
        addSprite(frameName("gem_area_%d.png", c))
            ->runAction(engine::RepeatForever::create(pulse()));
        addSprite(frameName("gem_sprite_%d.png", c));
        break;
    case GEM_MAGIC:
        addSprite("gem_magic.png")
            ->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
        break;
    case GEM_MYSTERY:
        addSprite(frameName("gem_6_%d_a.png", c));
        break;
    case GEM_BEE:
        addSprite(frameName("gem_7_%d_a.png", c));
        addSprite("gem_7_b1.png");
        addSprite("gem_7_b2.png");
        addSprite(frameName("gem_7_%d_c.png", c));
        // The wings have to stay the fifth and sixth sprites, as beeFlyOff() picks them out by
        // index.
        addSprite(frameName("gem_7_%d_d1.png", c), -23, 5)->runAction(rock(30, 0.5f, -30, 0.2f));
        addSprite(frameName("gem_7_%d_d2.png", c), 23, 5)->runAction(rock(-30, 0.5f, 30, 0.2f));
        addSprite(frameName("gem_7_%d_e_0.png", c))->setVisible(false);
        break;
    case GEM_EGG:
        addSprite(frameName("gem_8_%d_a.png", c));
        break;
    case GEM_CHAMELEON:
        addSprite(frameName("gem_6_%d_a.png", c));
        addSprite(frameName("gem_7_%d_e_1.png", c));
        break;
    case GEM_BLOCKER:
        addSprite("gem_10_a.png");
        addSprite("gem_10_b.png");
        addSprite("gem_10_c.png");
        addSprite("gem_10_d_0.png")->setVisible(false);
        break;
    case GEM_GOLD:
        addSprite("gem_11_a.png");
        break;
    default: // 12..18 exist only between a swap and its blast
        break;
    }
    if (isTimeBomb()) {
        addSprite(frameName("gem_300_%d_a.png", c));
        addSprite(frameName("gem_300_b_%d.png", getTimeBombLife()), -11, -6);
    }
}

// Makes a piece with its entrance animation. Unlike plain newGem() it sets m_justCreated, so both
// Bomb() overloads refuse the piece until the next update(); a blast still running over the cell
// cannot take it at once.
void GemObject::create(int code) {
    m_justCreated = true;
    newGem(code);
    if (!m_sprite) {
        return;
    }
    const float scale = boardScale();
    m_sprite->setScale(scale);
    ScaleIn();
    if (isSpecialGem() && m_boardFxLayer) {
        engine::Node* glow = board::frameSprite("gem_special_out.png");
        glow->setPosition(GameUtils::GetBlockPos(m_pos));
        glow->setScale(scale);
        glow->setOpacity(128);
        m_boardFxLayer->addChild(glow);
        // The growth ends after 0.2 s but the fade takes 1 s, and a spawn lasts as long as its
        // longest part, so the glow is removed after the full second.
        glow->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.7f * scale),
                                  engine::FadeOut::create(1.0f)),
            engine::RemoveSelf::create()));
    }
}

// Empties the cell and ends a bee on its way to it; calling it on an empty piece does no harm. The
// busy state is left alone on purpose of its users: Bomb() and GoldOut() set it first and rely on
// the cell staying busy after the piece is gone.
void GemObject::clear() {
    m_code = 0;
    StopBee();
    if (m_sprite) {
        m_sprite->removeFromParentAndCleanup(true);
        m_sprite.reset();
    }
    m_sprites.clear();
}

// -- destruction

void GemObject::setBusy(float seconds) {
    m_busy = true;
    m_busyTime = seconds;
}

// Destroys the piece now and returns whether it did. The number is ignored but its type picks the
// overload: Bomb(0) lands here, while Bomb(1.6f) schedules a blast. An empty cell, a piece just
// created and gold are refused, yet a pending delay is dropped even then.
bool GemObject::Bomb(int) {
    m_preBomb = -1;
    if (isEmpty() || m_justCreated || getType() == GEM_GOLD) {
        return false;
    }
    // Set before the switch, because the colour blasts below lengthen m_busyTime to 1 s.
    setBusy(0.5f);

    const GEM_COLOR c = getColor();
    const int p = m_pos;
    const int col = board::colOf(p);
    const int row = board::rowOf(p);
    switch (static_cast<int>(getType())) {
    case GEM_LINE_COLUMN:
        DoSpecialBomb(BOMB_COLUMN, c, p, 0);
        break;
    case GEM_LINE_ROW:
        DoSpecialBomb(BOMB_ROW, c, p, 0);
        break;
    case GEM_AREA:
        DoSpecialBomb(BOMB_AREA, c, p, 0);
        break;
    case GEM_MAGIC:
    case GEM_MAGIC_COLOR:
        // The blast waits half a second, so the cell is kept busy for longer than the usual 0.5 s.
        DoSpecialBomb(BOMB_COLOR, c, p, 0.5f);
        m_busyTime = 1.0f;
        break;
    case GEM_CROSS:
        // The column goes at once and the row half a second later.
        DoSpecialBomb(BOMB_COLUMN, c, p, 0);
        DoSpecialBomb(BOMB_ROW, c, p, 0.5f);
        break;
    case GEM_LINE_AREA:
        // Three rows and three columns around the cell.
        if (row > 0) {
            DoSpecialBomb(BOMB_ROW, c, p - BOARD_COLS, 0.5f);
        }
        if (row < BOARD_ROWS - 1) {
            DoSpecialBomb(BOMB_ROW, c, p + BOARD_COLS, 0.5f);
        }
        DoSpecialBomb(BOMB_ROW, c, p, 0.5f);
        // At column 0, p - 1 would be the last cell of the row above, so the edge tests keep the
        // extra lines on the board. A piece in a corner sends two rows and two columns instead of
        // three of each.
        if (col > 0) {
            DoSpecialBomb(BOMB_COLUMN, c, p - 1, 0);
        }
        if (col < BOARD_COLS - 1) {
            DoSpecialBomb(BOMB_COLUMN, c, p + 1, 0);
        }
        DoSpecialBomb(BOMB_COLUMN, c, p, 0);
        break;
    case GEM_AREA_AREA:
        DoSpecialBomb(BOMB_BIG_AREA, c, p, 0);
        break;
    case GEM_MAGIC_LINE:
        DoSpecialBomb(BOMB_COLOR_LINE, c, p, 0);
        m_busyTime = 1.0f;
        break;
    case GEM_MAGIC_AREA:
        DoSpecialBomb(BOMB_COLOR_AREA, c, p, 0);
        m_busyTime = 1.0f;
        break;
    case GEM_MAGIC_MAGIC:
        DoSpecialBomb(BOMB_ALL, c, p, 0);
        m_busyTime = 1.0f;
        break;
    default:
        break;
    }

    if (getType() == GEM_BEE) {
        beeFlyOff();
    } else if (getType() == GEM_BLOCKER) {
        // clear() removes the piece's node at once.
        playBurst("block_bomb_effect_t_2_%d.png", 4, 0.08f);
    } else {
        // ScaleOut() lets go of the node, so the clear() below cannot cut the animation short;
        // beeFlyOff() does the same for a bee.
        ScaleOut();
        playBurst("normal_bomb_effect_%d.png", 8, 0.1f);
    }
    clear();
    return true;
}

// Schedules a blast instead of setting it off. A later call overwrites an earlier delay, and a
// piece just created ignores the request.
void GemObject::Bomb(float delay) {
    if (!m_justCreated) {
        m_preBomb = delay;
    }
}

void GemObject::updatePreBomb(float dt) {
    // Counts down to exactly 0, which marks the blast as due; going below would look like no blast
    // at all. A delay of 0.2 with steps of 0.15 goes to 0.05 and then to 0. The detonation itself
    // is not started here.
    if (m_preBomb > 0) {
        m_preBomb = std::max(m_preBomb - dt, 0.0f);
    }
}

void GemObject::update(float dt) {
    if (m_busy) {
        m_busyTime = std::max(m_busyTime - dt, 0.0f);
        // The busy time runs on whether or not a piece is left on the cell.
        m_busy = m_busyTime > 0;
    }
    m_justCreated = false;
}

// Plays a frame sequence over the cell. `frames` is a name pattern with a %d for the frame number.
// The burst hangs on the effects layer and removes itself, so it outlives the piece that started
// it.
void GemObject::playBurst(const char* frames, int last, float perFrame) {
    if (!m_boardFxLayer) {
        return;
    }
    engine::Node* burst = board::frameSprite(board::frameName(frames, 0));
    burst->setPosition(GameUtils::GetBlockPos(m_pos));
    burst->setScale(boardScale());
    m_boardFxLayer->addChild(burst);
    burst->runAction(engine::Sequence::create(board::frameAnimation(frames, 0, last, perFrame),
                                              engine::RemoveSelf::create()));
}

void GemObject::beeFlyOff() {
    if (!m_sprite) {
        return;
    }
    // The node leaves the piece: it flies to the nearer side of the screen and is removed.
    engine::RefPtr<engine::Node> node = m_sprite;
    // The local references keep the nodes alive while they hang on no parent, and emptying the
    // members stops the clear() that follows in Bomb() from removing the flying bee.
    std::vector<engine::RefPtr<engine::Node>> sprites = std::move(m_sprites);
    m_sprite.reset();
    m_sprites.clear();

    const engine::Vec2 at = node->getPosition();
    node->removeFromParentAndCleanup(true);
    if (!m_boardFxLayer) {
        return;
    }
    m_boardFxLayer->addChild(node.get(), kGemZOrder);
    const float width = AutoSceneSize::getInstance()->designSize.width;
    // A bee exactly in the middle goes left.
    const float targetX = at.x > width / 2 ? width : 0;
    // Dividing by 320 gives the same speed from any cell: on a width of 640, a bee at x = 480 has
    // 160 to go and takes 0.5 s.
    const float seconds = std::abs(targetX - at.x) / 320.0f;
    node->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, {targetX, at.y}),
                                             engine::RemoveSelf::create()));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        engine::Node* sprite = sprites[i].get();
        sprite->runAction(bob());
        if (i == 4 || i == 5) { // the two wings
            // This also stops the bob started just above, so it is started again next to the
            // quicker wing beat.
            sprite->stopAllActions();
            sprite->runAction(bob());
            sprite->runAction(rock(40, 0.3f, -40, 0.15f));
        }
    }
}

// -- moves

void GemObject::land() {
    // Setting the exact centre removes what relative moves leave over from rounding. The match
    // check is asked for only now, when the piece is at rest.
    if (m_sprite) {
        m_sprite->setPosition(GameUtils::GetBlockPos(m_pos));
    }
    m_needCheck = true;
    m_moving = false;
}

// Brings the node from wherever it stands to this object's cell, so the piece has to be handed
// over before the call. Without a node there is no action to end in land(), and m_moving must be
// dropped here or it would stay set.
void GemObject::Move(float t) {
    m_needCheck = false;
    if (!m_sprite) {
        m_moving = false;
        return;
    }
    m_moving = true;
    m_sprite->setVisible(true);
    m_sprite->runAction(
        engine::Sequence::create(engine::MoveTo::create(t, GameUtils::GetBlockPos(m_pos)),
                                 engine::CallFunc::create([this] { land(); })));
}

// Shows a refused exchange: the node goes to the other cell and back in 0.3 s while code and cell
// stay the same. `other` is a cell index. It ends in land() too, so the piece is checked again.
void GemObject::MoveGoAndBack(int other) {
    if (!m_sprite) {
        m_needCheck = false;
        m_moving = false;
        return;
    }
    m_moving = true;
    const engine::Vec2 offset = GameUtils::GetBlockPos(other) - GameUtils::GetBlockPos(m_pos);
    m_sprite->runAction(engine::Sequence::create(engine::MoveBy::create(0.15f, offset),
                                                 engine::MoveBy::create(0.15f, offset * -1.0f),
                                                 engine::CallFunc::create([this] { land(); })));
}

// Takes a piece through a door. The node sinks half a cell from its old place, jumps to half a
// cell above this centre and sinks into it. With a cell size of 60 and a centre at y = 300 it
// reappears at 330 and stops at 300.
void GemObject::DoorMove() {
    m_needCheck = false;
    if (!m_sprite) {
        m_moving = false;
        return;
    }
    m_moving = true;
    m_sprite->setVisible(true);
    const float half = AutoSceneSize::getInstance()->cellSize / 2;
    const engine::Vec2 centre = GameUtils::GetBlockPos(m_pos);
    m_sprite->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.03f, {0, -half}),
        engine::Place::create(centre + engine::Vec2(0, half)),
        engine::MoveBy::create(0.03f, {0, -half}), engine::CallFunc::create([this] { land(); })));
}

// Hands the piece to `dst` and leaves this cell empty. The node keeps its place on the screen
// until dst->Move() or dst->DoorMove() is called, and the flags of both cells are not carried
// over.
void GemObject::toGemObject(GemObject* dst) {
    if (!dst || dst == this) {
        return;
    }
    // The scene holds its own reference, so the old node would stay visible if only the pointer
    // were overwritten.
    if (dst->m_sprite) {
        dst->m_sprite->removeFromParentAndCleanup(true);
    }
    dst->m_code = m_code;
    dst->m_sprite = std::move(m_sprite);
    dst->m_sprites = std::move(m_sprites);
    dst->m_preBomb = m_preBomb;
    m_code = 0;
    m_sprite.reset();
    m_sprites.clear();
    m_preBomb = -1;
}

// Trades the pieces of two cells without moving anything on the screen. Both objects need a Move()
// afterwards, as in GameLogic::exChangeGems(), since each now holds a node standing on the other's
// cell.
void GemObject::exChangeWithGemObject(GemObject* other) {
    if (!other || other == this) {
        return;
    }
    std::swap(m_code, other->m_code);
    std::swap(m_sprite, other->m_sprite);
    std::swap(m_sprites, other->m_sprites);
    std::swap(m_preBomb, other->m_preBomb);
}

// -- kinds with their own behaviour

void GemObject::changeColor(int colour) {
    if (getType() == GEM_CHAMELEON && m_sprite) {
        // The old colour is read before m_code changes, because the sprites to remove are looked
        // up by their old frame names. Kinds other than the chameleon change their code but keep
        // their picture.
        const int old = getColor();
        m_sprite->removeChildByName(board::frameName("gem_6_%d_a.png", old));
        m_sprite->removeChildByName(board::frameName("gem_7_%d_e_1.png", old));
        m_sprites.clear();
        addSprite(board::frameName("gem_6_%d_a.png", colour));
        addSprite(board::frameName("gem_7_%d_e_1.png", colour));
    }
    // The colour is an addend of the code: going from 2 to 5 adds 3 and leaves the type as it was.
    m_code = m_code - getColor() + colour;
}

void GemObject::setTimeBombLife(int life) {
    m_code = board::makeTimeBomb(life, getColor());
    // Without a number sprite to update, the new life is kept in the code alone.
    if (m_sprites.size() < 2) {
        return;
    }
    engine::Node* number = m_sprites[1].get();
    board::setFrame(number, board::frameName("gem_300_b_%d.png", life));
    // A throb left from the previous count would fight with the new animation over the scale.
    number->stopAllActions();
    // From 4 up the number jumps once. At 3 and below it throbs for 99 rounds of 0.45 s, about 45
    // s, unless the next change stops it.
    if (life > 3) {
        number->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 2),
                                                   engine::ScaleTo::create(0.2f, 1)));
    } else {
        // Few moves left: the number keeps throbbing.
        number->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.1f, 2), engine::ScaleTo::create(0.3f, 0.9f),
            engine::Repeat::create(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.5f),
                                                            engine::ScaleTo::create(0.3f, 0.9f)),
                                   99)));
    }
}

// Takes one move off the bomb, stopping at 0. GameLogic::updateTimeBombs() tests for 0 right after
// and loses the level.
void GemObject::cutTimeBomb() {
    if (isTimeBomb() && getTimeBombLife() > 0) {
        setTimeBombLife(getTimeBombLife() - 1);
    }
}

void GemObject::PlayBee() {
    // A piece that already has a bee on its way does not get a second one.
    if (m_beeTarget) {
        return;
    }
    const int c = getColor();
    const engine::Vec2 centre = GameUtils::GetBlockPos(m_pos);
    const float width = AutoSceneSize::getInstance()->designSize.width;

    // The carrier flies; the body inside it bobs, so the two moves do not fight.
    m_beeNode = engine::Node::create();
    m_beeNode->setScale(boardScale());
    // The bee starts half a screen width away on the nearer side, at or beyond the edge: with a
    // width of 640, a piece at x = 100 gets its bee from -220, one at 500 from 820.
    m_beeNode->setPosition(centre.x <= width / 2 ? centre.x - width / 2 : centre.x + width / 2,
                           centre.y);
    engine::Node* body = engine::Node::create();
    m_beeNode->addChild(body);
    // These sprites belong to the bee and are kept out of m_sprites, which describes the target
    // piece.
    auto part = [body](const std::string& frame, float x = 0, float y = 0) {
        engine::Node* sprite = board::frameSprite(frame);
        sprite->setPosition(x, y);
        body->addChild(sprite);
        return sprite;
    };
    part(board::frameName("gem_7_%d_a.png", c));
    part("gem_7_b1.png");
    part("gem_7_b2.png");
    part(board::frameName("gem_7_%d_c.png", c));
    part(board::frameName("gem_7_%d_d1.png", c), -23, 5)->runAction(rock(45, 0.1f, -45, 0.1f));
    part(board::frameName("gem_7_%d_d2.png", c), 23, 5)->runAction(rock(-45, 0.1f, 45, 0.1f));
    body->runAction(bob());
    board::addTo(m_boardFxLayer.get(), m_beeNode.get(), kGemZOrder);
    // The wait of 0.6 s and the flight of 1 s add up to the 1.6 s given to Bomb() below, so the
    // piece goes off as the bee arrives. Change them together.
    m_beeNode->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                                  engine::MoveTo::create(1.0f, centre),
                                                  engine::CallFunc::create([this] { StopBee(); })));
    Bomb(1.6f);
    // Keeps the cell from being chosen again meanwhile, for instance by
    // GameLogic::doBlockEggEffect().
    m_beeTarget = true;
}

// Runs when the bee arrives and from clear(), whichever comes first. It leaves m_preBomb alone, so
// the blast an arriving bee was sent for still comes due.
void GemObject::StopBee() {
    if (m_beeNode) {
        m_beeNode->removeFromParentAndCleanup(true);
        m_beeNode.reset();
    }
    m_beeTarget = false;
}

// The way out for gold, which Bomb(int) refuses. The cell stays busy for 0.5 s and no blast is
// reported.
void GemObject::GoldOut() {
    setBusy(0.5f);
    m_preBomb = -1;
    ScaleOut();
    clear();
}

// -- animations

void GemObject::ScaleOut(bool) {
    if (!m_sprite) {
        return;
    }
    // This runs on the piece's root node, so the sizes are multiples of the board scale. m_code is
    // not touched; callers follow up with clear().
    const float scale = boardScale();
    m_sprite->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.5f * scale),
                                                 engine::ScaleTo::create(0.2f, 0.3f * scale),
                                                 engine::RemoveSelf::create()));
    // The node finishes on its own; the piece forgets it at once.
    m_sprite.reset();
    m_sprites.clear();
}

// Grows the piece from nothing with a small bounce in 0.6 s. At a board scale of 0.5 it passes
// 0.575, 0.45 and 0.525 and ends at exactly 0.5.
void GemObject::ScaleIn() {
    if (!m_sprite) {
        return;
    }
    const float scale = boardScale();
    m_sprite->setScale(0);
    m_sprite->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 1.15f * scale), engine::ScaleTo::create(0.1f, 0.9f * scale),
        engine::ScaleTo::create(0.1f, 1.05f * scale), engine::ScaleTo::create(0.1f, scale)));
}

// Squashes and hops the piece `times` times after `delay`. Two actions share the work, tagged
// `tag` and `tag + 1`, so the number after a tag must stay free. One round takes 1.25 s in both; a
// change to one needs the same in the other, or they drift apart.
void GemObject::playJumps(float delay, unsigned int times, int tag) {
    if (!m_sprite) {
        return;
    }
    const float s = boardScale();
    engine::Action* squash = engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Repeat::create(
            engine::Sequence::create(
                engine::ScaleTo::create(0.15f, 0.8f * s, 1.2f * s),
                engine::ScaleTo::create(0.2f, s), engine::ScaleTo::create(0.2f, 1.2f * s, 0.8f * s),
                engine::ScaleTo::create(0.2f, s), engine::DelayTime::create(0.5f)),
            times));
    squash->setTag(tag);
    // The four moves add up to 0, so the piece ends each round where it began.
    engine::Action* hop = engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Repeat::create(engine::Sequence::create(engine::MoveBy::create(0.15f, {0, 20}),
                                                        engine::MoveBy::create(0.2f, {0, -20}),
                                                        engine::MoveBy::create(0.2f, {0, -10}),
                                                        engine::MoveBy::create(0.2f, {0, 10}),
                                                        engine::DelayTime::create(0.5f)),
                               times));
    hop->setTag(tag + 1);
    m_sprite->runAction(squash);
    m_sprite->runAction(hop);
}

void GemObject::showGameWinAnim(float delay) {
    playJumps(delay, 1, kWinAnimTag);
}

bool GemObject::hasGameWinAnim() const {
    return m_sprite && m_sprite->getActionByTag(kWinAnimTag) != nullptr;
}

// The actions exist from the start of the 5 s wait, so GameLogic::hasHelpAnim() is true, and input
// open, before anything moves. The counter lets that test skip its search when no hint was shown
// since the last clearing.
void GemObject::showHelpAnim() {
    ++s_helpAnimsShown;
    playJumps(5.0f, 999, kHelpAnimTag);
}

void GemObject::clearHelpAnim() {
    if (!m_sprite) {
        return;
    }
    // Stopping in mid-jump would leave the piece squashed or off its centre, so both are reset.
    // This happens even without a hint running, so call it before an exchange: afterwards it would
    // put the node on its new cell at once and spoil the move.
    m_sprite->setScale(boardScale());
    m_sprite->setPosition(GameUtils::GetBlockPos(m_pos));
    m_sprite->stopAllActionsByTag(kHelpAnimTag);
    m_sprite->stopAllActionsByTag(kHelpAnimTag + 1);
}
