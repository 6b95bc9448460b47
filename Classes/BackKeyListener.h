#pragma once

// The device's back key on a screen while it is on the stage. The key closes the top window
// when one is open; only on a screen without windows does it do the screen's own thing (pause
// the level, ask before quitting, leave the shop).

#include <functional>

namespace engine {
class EventListenerKeyboard;
class Node;
} // namespace engine

class BackKeyListener {
public:
    BackKeyListener() = default;
    BackKeyListener(const BackKeyListener&) = delete;
    BackKeyListener& operator=(const BackKeyListener&) = delete;

    // Starts listening on `owner` (its onEnter); while listening a second call does nothing.
    void listen(engine::Node* owner, std::function<void()> onBackWithoutWindow);
    // Stops listening (its onExit, before the owner's listeners are removed wholesale).
    void stop();

private:
    engine::EventListenerKeyboard* m_listener = nullptr; // held by the event dispatcher
};
