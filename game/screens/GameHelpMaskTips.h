#pragma once

#include "Classes/TQWindow.h"
#include "engine/base/Geometry.h"

#include <functional>

// The tutorial tip window: the text of key "guide_<tipId + 1>", an optional picture that
// makes the window taller, and an optional OK button. It never closes itself; its opener
// closes it.
class GameHelpMaskTips : public TQWindow {
public:
    // Space between the picture and the text, and below the picture.
    static constexpr float PICTURE_TEXT_GAP = 135;
    static constexpr float PICTURE_MARGIN = 15;

    // Null when the layout is missing.
    static GameHelpMaskTips* create(int tipId, int tipStyle, int tipPicture, bool showOkButton);
    using TQWindow::init;
    bool init(int tipId, int tipStyle, int tipPicture, bool showOkButton);
    void startAnim() override;

    void setOnOk(std::function<void()> onOk) { m_onOk = std::move(onOk); }

    // Before the window opens: the card (the window's background) where the opening will
    // leave it, in the window's coordinates; empty without a card.
    engine::Rect settledCard() const;
    // Moves the window up or down, before it opens, so that its card leaves `area` uncovered
    // by at least `gap`: down onto `bottom` or up against `top` (window coordinates), the
    // farthest it can go from the area on that side. Of the two sides the one nearer the
    // layout's place is taken; a card that covers nothing, or fits on neither side, stays.
    void keepClearOf(const engine::Rect& area, float bottom, float top, float gap);

private:
    GameHelpMaskTips() = default;
    void onHelpMaskClosed();

    std::function<void()> m_onOk;
};
