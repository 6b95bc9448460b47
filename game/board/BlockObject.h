#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/board/BoardCodes.h"
#include "game/board/BoardMasks.h"
#include "game/board/ElementBase.h"

#include <vector>

// One board cell: its block code (bottom kind, mid layers, top layers), the questions the
// rules ask about it, what a hit does to its layers, and its drawing on the HUD's board
// layers. One exists per cell for the whole level; the predicates are pure functions of the
// code, so they work without any drawing.
class BlockObject : public engine::Ref, public ElementBase {
public:
    BlockObject() = default;
    ~BlockObject() override;

    // -- fields of the code
    int getParam() const { return board::blockField(m_code, board::FIELD_PARAM); }
    BLOCK_BOTTOM_TYPE getBottomType() const {
        return static_cast<BLOCK_BOTTOM_TYPE>(board::blockField(m_code, board::FIELD_BOTTOM));
    }
    BLOCK_TOP_TYPE getTopType() const {
        return static_cast<BLOCK_TOP_TYPE>(board::blockField(m_code, board::FIELD_TOP_TYPE));
    }
    int getTopNum() const { return board::blockField(m_code, board::FIELD_TOP_NUM); }
    BLOCK_MID_TYPE getMidType() const {
        return static_cast<BLOCK_MID_TYPE>(board::blockField(m_code, board::FIELD_MID_TYPE));
    }
    int getMidNum() const { return board::blockField(m_code, board::FIELD_MID_NUM); }
    // Writing a different value marks the top (or mid) for redrawing by `resetBlock`.
    void setTopType(BLOCK_TOP_TYPE type);
    void setTopNum(int num);
    void setMidType(BLOCK_MID_TYPE type);
    void setMidNum(int num);
    // Fixed-start marker: the level's starting piece here is kept exactly while dealing.
    bool IsNewWithGem() const { return board::blockField(m_code, board::FIELD_NEW_WITH_GEM) == 1; }
    void setIsNewWithGem(bool fixed);
    // Replaces the whole code without drawing.
    void setCode(int code) { m_code = code; }

    // -- predicates: true when both the bottom kind and the top kind allow it. Inline and
    // table-driven: the fall and match rules ask them for every cell every frame.
    bool isMatchColor() const { return allows(ALLOW_MATCH); }
    bool canMoveIn() const { return allows(ALLOW_MOVE_IN); }
    bool canMoveOut() const { return allows(ALLOW_MOVE_OUT); }
    bool canDoorMoveIn() const { return allows(ALLOW_DOOR_IN); }
    bool canInsertGem() const { return allows(ALLOW_INSERT); }
    // `dir` is the edge of this cell that the piece crosses.
    bool canMoveOutFromDir(ROPE_DIR dir) const { return canMoveOut() && edgeOpen(dir); }
    bool canMoveInFromDir(ROPE_DIR dir) const { return canMoveIn() && edgeOpen(dir); }
    bool isSpawner() const { return board::isSpawnerBottom(getBottomType()); }

    // -- set-up and drawing
    void create(int code);
    // The HUD's four board layers, lowest first: bottom, mid, top, effect.
    void setBlockLayer(engine::Node* bottom, engine::Node* mid, engine::Node* top,
                       engine::Node* effect);
    void resetBlock();
    void drawBottom();
    void drawMid();
    void drawTop();

    // -- hits
    // A hit on the cell; returns whether the piece standing here is hit too.
    bool Bomb();
    void BombTop();
    void BombMid();
    void newTop(BLOCK_TOP_TYPE kind, int num);
    void moveTopToBlockObject(BlockObject* dst);
    void moveTop();

    // Per-frame: clears the frame flags and runs down the hold timer.
    void update(float dt);
    // Holds the piece here (nothing moves into, out of or through the cell) for `seconds`.
    void hold(float seconds);

    void playDoorAnimation();
    void playCoilGunAnimation();

    // The board's masks follow this cell's flags as cell `cell` (null stops them).
    void bindMasks(board::BoardMasks* masks, int cell);

    // -- state read by the rules
    bool isHolding() const { return m_holding; }
    float getHoldTime() const { return m_holdTime; }
    bool isTopMoving() const { return m_topMoving; }
    board::MaskedFlag m_topMovedNow = false;     // a moving top (virus) arrived here this frame
    board::MaskedFlag m_topProtectedNow = false; // a top just hatched here and cannot be hit yet
    bool m_topNewThisMove = false;               // a top was placed here during the present move

    // Sprites, for the rules that animate tops and for tests.
    const std::vector<engine::RefPtr<engine::Node>>& getTopSprites() const { return m_sprites; }
    const std::vector<engine::RefPtr<engine::Node>>& getMidSprites() const { return m_midSprites; }
    engine::Node* getOverlay() const { return m_overlay.get(); }

private:
    enum Allow : unsigned char {
        ALLOW_MATCH = 1,
        ALLOW_MOVE_IN = 2,
        ALLOW_MOVE_OUT = 4,
        ALLOW_DOOR_IN = 8,
        ALLOW_INSERT = 16,
        ALLOW_ALL = 31,
    };
    // What each bottom kind and each top kind allows, by the code's 4-bit field; kinds not
    // listed allow nothing (holes, dirt sources; stones, dirt, nests).
    static constexpr unsigned char kBottomAllows[16] = {
        0,                             // none: a hole
        ALLOW_ALL,                     // normal
        ALLOW_ALL,                     // rope
        ALLOW_ALL,                     // door entrance
        ALLOW_ALL,                     // door exit
        0,                             // dirt source
        ALLOW_ALL,                     // magnet
        ALLOW_MOVE_OUT | ALLOW_INSERT, // coil gun
        ALLOW_MOVE_OUT | ALLOW_INSERT, // gem gun
        ALLOW_ALL,                     // decoration
    };
    static constexpr unsigned char kTopAllows[16] = {
        ALLOW_ALL,                                  // none
        0,                                          // stone
        0,                                          // dirt
        ALLOW_MATCH | ALLOW_MOVE_IN | ALLOW_INSERT, // lock
        ALLOW_MOVE_IN | ALLOW_INSERT,               // cover
        ALLOW_MOVE_IN | ALLOW_INSERT,               // virus
    };
    bool allows(Allow what) const {
        return (kBottomAllows[getBottomType()] & kTopAllows[getTopType()] & what) != 0;
    }
    // Door and rope edges: `dir` is the edge of the cell the piece crosses.
    bool edgeOpen(ROPE_DIR dir) const {
        switch (getBottomType()) {
        case BOTTOM_ROPE:
            return (getParam() & dir) == 0;
        case BOTTOM_DOOR_IN:
            return dir != ROPE_DOWN;
        case BOTTOM_DOOR_OUT:
            return dir != ROPE_UP;
        default:
            return true;
        }
    }

    void clearTopSprites();
    void clearMidSprites();
    void clearBottomSprites();
    void playTopBurst(int kind);

    std::vector<engine::RefPtr<engine::Node>> m_sprites;       // top sprites
    std::vector<engine::RefPtr<engine::Node>> m_midSprites;    // mid sprites
    std::vector<engine::RefPtr<engine::Node>> m_bottomSprites; // bottom drawing
    engine::RefPtr<engine::Node> m_bottomLayer, m_midLayer, m_topLayer, m_boardFxLayer;
    engine::RefPtr<engine::Node> m_overlay; // door glow, dirt source piece or coil-gun barrel
    bool m_topDirty = false;
    bool m_midDirty = false;
    board::MaskedFlag m_topHitNow = false;
    board::MaskedFlag m_midHitNow = false;
    board::MaskedFlag m_holding = false;
    float m_holdTime = 0;
    board::MaskedFlag m_topMoving = false;
    // Seconds after which a top slide counts as ended even if its sprite went before the slide
    // could say so (the top redrawn or removed mid-slide); without it no match would ever be
    // checked again on the board.
    float m_topMoveLeft = 0;
    static constexpr float kTopSlideBound = 0.55f;
};
