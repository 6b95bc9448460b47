// match3's choice of video driver, its line for a display it cannot open, and the muting of
// what the sound libraries print.

#include "desktop/Display.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

using Environment = std::map<std::string, std::optional<std::string>>;

// Sets the display variables for one case and puts the old values back afterwards.
class DisplayEnvironment {
public:
    // Each of the three variables is saved before it is overwritten. A variable the case does not
    // list is removed rather than left alone, so a DISPLAY inherited from the machine running the
    // tests cannot change the outcome.
    explicit DisplayEnvironment(const Environment& values) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            auto wanted = values.find(name);
            set(name, wanted == values.end() ? std::nullopt : wanted->second);
        }
    }
    // A variable that was unset before is stored as nullopt and is unset again here, so it does
    // not come back as an empty string.
    ~DisplayEnvironment() {
        for (const auto& [name, value] : m_saved) {
            set(name.c_str(), value);
        }
    }

private:
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::map<std::string, std::optional<std::string>> m_saved;
};

std::string videoDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The placeholder lets the table below compare an unset variable as plain text; building a
    // std::string from a null pointer would be undefined.
    return driver ? driver : "(unset)";
}

} // namespace

TEST(VideoDriver, OnlyTheVisibleDriversOfTheNamedDisplaysUnlessTheUserChose) {
    struct Case {
        Environment env;
        bool offscreen;
        std::string driver;
    };
    // With both displays named, Wayland comes first in the list. A driver the user set beats
    // DISPLAY, but the offscreen flag beats even that, as the last case shows with x11 turning
    // into offscreen.
    for (const Case& c : std::vector<Case>{
             {{{"DISPLAY", ":3"}}, false, "x11"},
             {{{"WAYLAND_DISPLAY", "wayland-0"}}, false, "wayland"},
             {{{"DISPLAY", ":3"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false, "wayland,x11"},
             {{{"DISPLAY", ":3"}, {"SDL_VIDEODRIVER", "kmsdrm"}}, false, "kmsdrm"},
             {{}, false, "(unset)"},
             {{{"DISPLAY", ":3"}, {"SDL_VIDEODRIVER", "x11"}}, true, "offscreen"},
         }) {
        // Built anew in each round. Its destructor also undoes what chooseVideoDriver wrote to
        // SDL_VIDEODRIVER, so one case cannot pass for a user's choice in the next.
        DisplayEnvironment env(c.env);
        desktop::chooseVideoDriver(c.offscreen);
        EXPECT_EQ(videoDriver(), c.driver) << c.driver;
    }
}

TEST(VideoDriver, TheUnreachableDisplayIsNamed) {
    {
        DisplayEnvironment env(Environment{{"DISPLAY", ":917"}});
        EXPECT_EQ(desktop::unreachableDisplayMessage("x11 not available"),
                  "cannot open DISPLAY=:917 (x11 not available); start that display, run under "
                  "xvfb-run -a, or pass --offscreen");
    }
    {
        DisplayEnvironment env(Environment{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}});
        // rfind with position 0 can match only at the very start, so a result of 0 means "starts
        // with". The advice after the closing bracket is left unchecked here.
        EXPECT_EQ(desktop::unreachableDisplayMessage("none").rfind(
                      "cannot open WAYLAND_DISPLAY=wayland-1 or DISPLAY=:1 (none)", 0),
                  0u);
    }
    {
        DisplayEnvironment env(Environment{{"SDL_VIDEODRIVER", "kmsdrm"}});
        EXPECT_EQ(desktop::unreachableDisplayMessage("no card").rfind(
                      "cannot open the display of SDL_VIDEODRIVER=kmsdrm (no card)", 0),
                  0u);
    }
}

TEST(StderrMute, HidesWhatIsWrittenWhileItLastsAndNothingAfter) {
    testing_support::TempDir dir;
    const std::string captured = dir.file("stderr.txt");
    // Text still buffered belongs to the old descriptor, so it is flushed before descriptor 2 is
    // pointed at the file.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    // Descriptor 2 keeps the file open after this close.
    close(file);
    std::fputs("before\n", stderr);
    {
        desktop::StderrMute mute;
        std::fputs("ALSA lib pcm.c: Unknown PCM default\n", stderr);
        // Writing past stdio shows that the mute must act on descriptor 2; swapping the FILE
        // stream alone would let these four bytes through.
        EXPECT_EQ(write(STDERR_FILENO, "raw\n", 4), 4); // the descriptor itself, not only stdio
    }
    {
        desktop::StderrMute mute;
        // The explicit end must restore the output at once, because "after" is written while the
        // object still exists. Its destructor then runs on a mute that has already ended, and
        // "last" checks that the output survives that.
        mute.end();
        std::fputs("after\n", stderr);
    } // ending twice gives nothing back twice
    std::fputs("last\n", stderr);
    std::fflush(stderr);
    // The real standard error returns before the comparison.
    dup2(saved, STDERR_FILENO);
    close(saved);

    std::ifstream in(captured);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "before\nafter\nlast\n");
}
