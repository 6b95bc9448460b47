#pragma once

#include <chrono>

namespace engine::sdl {
class SdlApp;
}

namespace desktop {

// match3 --timing: the program measures its own start. On the title it prints when the
// title's first frame was shown (and how far its preload was then), when the preload was
// done, then taps start as soon as the button takes clicks and prints when the world map's
// first frame was shown, with the peak resident memory. Any other first scene prints its
// first frame only. The program ends after the last line unless `keepRunning` (a screenshot
// follows).
class StartTiming {
public:
    using Clock = std::chrono::steady_clock;

    explicit StartTiming(Clock::time_point started) : m_started(started) {}

    void install(engine::sdl::SdlApp& app, bool keepRunning);

private:
    void onPresent(engine::sdl::SdlApp& app);
    double elapsedMs() const;

    Clock::time_point m_started;
    bool m_keepRunning = false;
    bool m_firstShown = false;
    bool m_loadedShown = false;
    bool m_tapped = false;
    bool m_done = false;
    const void* m_titleScene = nullptr;
};

// The most memory the process has held so far, in MB.
double peakResidentMegabytes();

} // namespace desktop
