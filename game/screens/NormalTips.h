#pragma once

#include "Classes/TQWindow.h"

// A one-message tip window: the text of key "tips_<tip>" (formatted with `value` unless it
// is -1), the background sized to the text, and a close button in its corner.
class NormalTips : public TQWindow {
public:
    static constexpr float TEXT_MARGIN = 200;
    static constexpr float WIDTH = 568;

    // Null when the layout is missing. The opener calls showWindow().
    static NormalTips* create(int tip, int value);
    using TQWindow::init;
    bool init(int tip, int value);
    bool initDialog(int tip, int value);
    void startAnim() override;

private:
    NormalTips() = default;
};
