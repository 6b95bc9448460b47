// Layout files: a refused layout is logged by name; an accepted one builds and draws.
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutReader.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpEngine();
    const std::string json(reinterpret_cast<const char*>(data), size);
    {
        // Opened before the load so that the reason for a refusal is captured.
        fuzz::LogLines log;
        engine::Node* root = engine::ui::LayoutReader::loadFromString(json, "fuzz.csb");
        if (!root) {
            fuzz::require(log.contains("[LayoutReader] cannot load fuzz.csb: "),
                          "a refused layout is logged by name");
        } else {
            // The tree is drawn without a window, from the identity transform and full opacity, so
            // that visiting its nodes is exercised as well as building them.
            engine::HeadlessRenderer renderer;
            root->visit(renderer, engine::AffineTransform::IDENTITY, 255);
        }
    }
    // Runs after both outcomes, since a refused layout may have created nodes before it failed.
    fuzz::drainPool();
    return 0;
}
