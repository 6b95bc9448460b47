#pragma once

#include "Classes/TQWindow.h"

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
    bool init(int tipId, int tipStyle, int tipPicture, bool showOkButton);
    void startAnim() override;

    void setOnOk(std::function<void()> onOk) { m_onOk = std::move(onOk); }

private:
    GameHelpMaskTips() = default;
    void onHelpMaskClosed();

    std::function<void()> m_onOk;
};
