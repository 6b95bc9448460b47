/*
 * Settles which display SDL may use, words the error when it cannot be opened, and silences
 * standard error for a while. The first two read the same environment variables, so the message
 * names the displays the choice was made from. chooseVideoDriver passes its choice on through
 * SDL_VIDEODRIVER, so it has to run before SDL's video starts.
 */
#include "desktop/Display.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace desktop {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

void chooseVideoDriver(bool offscreen) {
    if (offscreen) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return;
    }
#if defined(__linux__)
    if (!environment("SDL_VIDEODRIVER").empty()) {
        return;
    }
    std::string drivers;
    if (!environment("WAYLAND_DISPLAY").empty()) {
        drivers = "wayland";
    }
    if (!environment("DISPLAY").empty()) {
        // With both displays named the list is "wayland,x11", tried in that order; with neither,
        // the variable is left alone and SDL chooses.
        drivers += drivers.empty() ? "x11" : ",x11";
    }
    if (!drivers.empty()) {
        SDL_setenv("SDL_VIDEODRIVER", drivers.c_str(), 1);
    }
#endif
}

std::string unreachableDisplayMessage(const std::string& reason) {
    std::string displays;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (std::string value = environment(name); !value.empty()) {
            displays += (displays.empty() ? "" : " or ") + std::string(name) + "=" + value;
        }
    }
    if (displays.empty()) {
        displays = "the display of SDL_VIDEODRIVER=" + environment("SDL_VIDEODRIVER");
    }
    return "cannot open " + displays + " (" + reason +
           "); start that display, run under xvfb-run -a, or pass --offscreen";
}

#if defined(__unix__)
StderrMute::StderrMute() {
    // Text still buffered must leave before the descriptor is switched, or it would be lost in
    // /dev/null.
    std::fflush(stderr);
    int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet < 0) {
        return;
    }
    m_saved = dup(STDERR_FILENO);
    // If dup fails, m_saved stays -1: standard error is left as it was and end() has nothing to
    // restore.
    if (m_saved >= 0) {
        dup2(quiet, STDERR_FILENO);
    }
    close(quiet);
}

void StderrMute::end() {
    if (m_saved >= 0) {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
}
#else
StderrMute::StderrMute() = default;
void StderrMute::end() {}
#endif

} // namespace desktop
