#pragma once

#include "Classes/TQWindow.h"

// The window that asks whether to leave the game: exit ends the application at once, close
// and cancel close the window.
class GameExit : public TQWindow {
public:
    static constexpr const char* LAYOUT = "GameExit.csb";

    // Null when the layout is missing. `data` is not used.
    static GameExit* create(void* data);
    using TQWindow::init;
    bool init(void* data);

    void onCloseClicked(engine::Ref* sender);
    void onGameExit(engine::Ref* sender);

private:
    GameExit() = default;
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&...);
};
