#include "desktop/FrameSize.h"

#include "engine/backends/sdl/DesignViewport.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "game/app/AutoSceneSize.h"

namespace desktop {

std::function<void(const engine::Size&)> frameSizeHandler(DesignFollows follows) {
    return [follows, designSet = false](const engine::Size& pixels) mutable {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(pixels);
        constexpr float WIDTH = engine::sdl::SdlApp::DESIGN_WIDTH;
        if (follows == DesignFollows::EverySize) {
            // The gallery reads no screen metrics and lays itself out for any height.
            director->setDesignResolutionSize(
                WIDTH, engine::sdl::DesignViewport::designHeightFor(WIDTH, pixels),
                engine::ResolutionPolicy::EXACT_FIT);
        } else if (!designSet) {
            // The design width is fixed; its height follows the window, never below 9:16
            // (screen metrics).
            AutoSceneSize::getInstance()->setVirtualScreenWidth(WIDTH);
            designSet = true;
        }
    };
}

} // namespace desktop
