#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/board/BoardCodes.h"
#include "game/board/BoardMasks.h"
#include "game/board/ElementBase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The piece standing on one board cell. One exists per cell for the whole level: it is
// emptied, refilled and handed its contents from a neighbour, never moved or freed during
// play. It holds the gem code, the timers that decide when it may be hit or may move, and the
// node that shows it.
class GemObject : public engine::Ref, public ElementBase {
public:
    // Where the piece's blasts go: (type, colour, cell, delay). The rules engine registers
    // itself when the level is set up.
    using SpecialBombHandler = std::function<void(SPECIAL_BOMB_TYPE, GEM_COLOR, int, float)>;

    // Action tags of the jumps.
    static constexpr int kWinAnimTag = 50;
    static constexpr int kHelpAnimTag = 98;

    GemObject() = default;
    ~GemObject() override;

    // -- code
    GEM_TYPE getType() const { return static_cast<GEM_TYPE>(board::gemType(m_code)); }
    GEM_COLOR getColor() const { return static_cast<GEM_COLOR>(board::gemColor(m_code)); }
    // Replaces the code without drawing (the swap combinations re-code pieces in place).
    void setCode(int code) { m_code = code; }
    bool isEmpty() const { return m_code == 0; }
    bool isSpecialGem() const { return board::isSpecialType(getType()); }
    bool isTimeBomb() const { return board::isTimeBomb(m_code); }
    int getTimeBombLife() const { return board::timeBombLife(m_code); }

    // -- set-up
    void setGemLayer(engine::Node* gemLayer, engine::Node* boardFxLayer);
    void setColorCount(int count) { m_colorCount = count; }
    int getColorCount() const { return m_colorCount; }
    void AddDoSpecialBombEvent(const void* target, SpecialBombHandler handler);
    // Forgets the handler when `target` registered it.
    void removeDoSpecialBombEvent(const void* target);
    void DoSpecialBomb(SPECIAL_BOMB_TYPE type, GEM_COLOR colour, int pos, float delay);

    // -- making and clearing
    void newGem(int code);
    void create(int code);
    void clear();

    // -- destruction
    bool Bomb(int);
    void Bomb(float delay);
    void updatePreBomb(float dt);
    void update(float dt);
    float getPreBomb() const { return m_preBomb; }
    bool hasPreBomb() const { return m_preBomb >= 0; }
    // Drops a pending detonation, even on a piece made this frame.
    void cancelPreBomb() { m_preBomb = -1; }

    // -- moves
    void Move(float t);
    void MoveGoAndBack(int other);
    void DoorMove();
    void toGemObject(GemObject* dst);
    void exChangeWithGemObject(GemObject* other);

    // -- kinds with their own behaviour
    void changeColor(int colour);
    void setTimeBombLife(int life);
    void cutTimeBomb();
    void PlayBee();
    void StopBee();
    void GoldOut();

    // -- animations
    void ScaleOut(bool unused = false);
    void ScaleIn();
    void showGameWinAnim(float delay);
    bool hasGameWinAnim() const;
    void showHelpAnim();
    void clearHelpAnim();
    // Hint jumps started by any piece so far (never goes down), so the rules can tell that
    // none has started since they last stopped them all without asking every sprite.
    static std::uint64_t helpAnimsShown() { return s_helpAnimsShown; }

    engine::Node* getSprite() const { return m_sprite.get(); }
    const std::vector<engine::RefPtr<engine::Node>>& getSprites() const { return m_sprites; }
    engine::Node* getBeeNode() const { return m_beeNode.get(); }

    // The board's masks follow this piece's flags as cell `cell` (null stops them).
    void bindMasks(board::BoardMasks* masks, int cell);

    // -- flags read and written by the matching, falling and blast rules
    board::MaskedFlag m_justCreated =
        false;                 // cannot be destroyed or get a pending detonation this frame
    bool m_noBounce = false;   // the next landing check skips the bounce
    bool m_skipSplash = false; // the pending detonation does not splash the neighbours
    board::MaskedFlag m_needCheck = false; // has come to rest and must be checked for matches
    board::MaskedFlag m_moving = false;    // an animated move runs
    board::MaskedFlag m_busy = false;      // just blown up or emptied: nothing may enter
    board::MaskedFlag m_beeTarget = false; // a bee is flying at this piece
    float m_busyTime = 0;

private:
    inline static std::uint64_t s_helpAnimsShown = 0;
    engine::Node* addSprite(const std::string& frame, float x = 0, float y = 0);
    void addTypeSprites();
    void setBusy(float seconds);
    void land();
    void playJumps(float delay, unsigned int times, int tag);
    void beeFlyOff();
    // A one-shot frame animation (frames numbered 0..last) over the piece's cell on the
    // board's effect layer, removed when it ends.
    void playBurst(const char* frames, int last, float perFrame);

    engine::RefPtr<engine::Node> m_beeNode;
    engine::RefPtr<engine::Node> m_sprite;
    std::vector<engine::RefPtr<engine::Node>> m_sprites;
    engine::RefPtr<engine::Node> m_gemLayer;
    engine::RefPtr<engine::Node> m_boardFxLayer;
    board::MaskedDelay m_preBomb = -1.0f;
    int m_colorCount = 6;
    const void* m_bombTarget = nullptr;
    SpecialBombHandler m_bombHandler;
};
