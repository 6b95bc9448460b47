#pragma once

#include <string>

namespace desktop {

// Picks SDL's video driver before the window opens. `offscreen` asks for SDL's offscreen
// driver (no display at all). Otherwise, unless the user chose one in SDL_VIDEODRIVER, only
// the visible drivers of the displays named in the environment are allowed (wayland for
// WAYLAND_DISPLAY, x11 for DISPLAY), so an unreachable display is an error rather than a
// silent fall-back to an invisible driver.
void chooseVideoDriver(bool offscreen);

// The one line for a display that could not be opened: which display, SDL's reason and
// what to do.
std::string unreachableDisplayMessage(const std::string& reason);

// Sends the process's standard error to /dev/null until destroyed, for libraries that print
// their own diagnostics (the ALSA library prints several lines when there is no sound card).
class StderrMute {
public:
    StderrMute();
    ~StderrMute() { end(); }
    // Gives standard error back before the end of the scope (once; later calls do nothing).
    void end();
    StderrMute(const StderrMute&) = delete;
    StderrMute& operator=(const StderrMute&) = delete;

private:
    int m_saved = -1;
};

} // namespace desktop
