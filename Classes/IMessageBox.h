#pragma once

#include "Classes/TQWindow.h"

#include <string>

// A one-button message window: "MessageBox.csb" with the message in "MessageText" and an
// "OKButton" that closes it. It enters from and leaves to the right.
class IMessageBox : public TQWindow {
public:
    static constexpr const char* LAYOUT_FILE = "MessageBox.csb";

    // A new window, not yet shown (the caller calls showWindow()); null when the layout
    // cannot be loaded.
    static IMessageBox* createWithStr(const std::string& message);
    using TQWindow::init;
    bool init(const std::string& message);

    const std::string& getMessage() const { return m_message; }

    // The scale of window panels on this screen: design height ÷ 1300 below 1300, else 1.
    static float panelScale();

    IMessageBox() = default;

private:
    std::string m_message;
};
