#include "desktop/FrameSize.h"

#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "game/app/AutoSceneSize.h"

namespace desktop {

std::function<void(const engine::Size&)> frameSizeHandler(DesignFollows follows) {
    return [follows, designSet = false](const engine::Size& pixels) mutable {
        engine::Director::getInstance()->setFrameSize(pixels);
        if (follows == DesignFollows::EverySize || !designSet) {
            // The design width is fixed; its height follows the window (screen metrics).
            AutoSceneSize::getInstance()->setVirtualScreenWidth(engine::sdl::SdlApp::DESIGN_WIDTH);
            designSet = true;
        }
    };
}

} // namespace desktop
