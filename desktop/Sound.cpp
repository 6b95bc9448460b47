#include "desktop/Sound.h"

#include "desktop/Display.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/base/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace desktop {

void openSound() {
    auto audio = std::make_unique<engine::sdl::SdlAudio>();
    std::string audioError;
    bool opened = false;
    {
        // The sound libraries' own complaints would bury the one line below; our own log lines
        // are held meanwhile and written after.
        std::vector<std::string> held;
        engine::setLogSink([&held](const std::string& line) { held.push_back(line); });
        StderrMute mute;
        opened = audio->open(audioError);
        engine::setLogSink({});
        mute.end();
        for (const std::string& line : held) {
            engine::log("%s", line.c_str());
        }
    }
    if (opened) {
        engine::setAudioBackend(std::move(audio));
    } else {
        engine::log("no sound: %s", audioError.c_str());
    }
}

} // namespace desktop
