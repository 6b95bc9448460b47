// The desktop's stand-in banner: a strip saying "Ad" where the phone's banner shows, drawn over
// every scene after it.
#include "desktop/AdPlaceholder.h"

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::RecordingRenderer;

TEST(AdPlaceholder, StripSitsWhereTheBannerShows) {
    const engine::Size screen(720, 1280);
    engine::Node* bottom = desktop::createBannerPlaceholder("BOTTOM", screen, 100);
    EXPECT_EQ(bottom->getPosition(), engine::Vec2(0, 0));
    // The strip takes the full screen width and the given height.
    EXPECT_EQ(bottom->getContentSize(), engine::Size(720, 100));
    engine::Node* top = desktop::createBannerPlaceholder("TOP", screen, 100);
    // The origin is at the bottom left, so the top strip starts at 1280 - 100 = 1180.
    EXPECT_EQ(top->getPosition(), engine::Vec2(0, 1180));
}

TEST(AdPlaceholder, IsDrawnOverEveryScene) {
    engine::FileUtils::getInstance()->setResourceRoot(M3_ASSET_DIR);
    engine::Director* director = engine::Director::getInstance();
    auto owned = std::make_unique<RecordingRenderer>();
    // Taken before ownership moves to the director; usable only while the director keeps this
    // renderer.
    RecordingRenderer* renderer = owned.get();
    director->setRenderer(std::move(owned));
    engine::Scene* first = engine::Scene::create();
    first->addChild(engine::LayerColor::create(engine::Color4B(10, 20, 30, 255), 720, 1280));
    director->runWithScene(first);
    // Set on the director and not on the scene, so it survives the change of scene below.
    director->setNotificationNode(desktop::createBannerPlaceholder("BOTTOM", {720, 1280}, 100));

    // Runs one frame and returns the text drawn last, which lies on top. A failed EXPECT does not
    // stop the test, so the empty list is handled again before back() is called.
    auto lastDrawn = [&] {
        director->mainLoop(1.0f / 60);
        EXPECT_FALSE(renderer->texts().empty());
        return renderer->texts().empty() ? std::string() : renderer->texts().back().text;
    };
    EXPECT_EQ(lastDrawn(), "Ad");
    engine::Scene* second = engine::Scene::create();
    second->addChild(engine::LayerColor::create(engine::Color4B(200, 0, 0, 255), 720, 1280));
    director->replaceScene(second);
    EXPECT_EQ(lastDrawn(), "Ad");
    // The first polygon has the second scene's colour, so the new scene was really drawn.
    EXPECT_EQ(renderer->polygons().front().color, engine::Color4B(200, 0, 0, 255))
        << "the scene is drawn first, the strip over it";
    // The director is shared by the whole process; the reset keeps the strip out of later tests.
    director->reset();
    EXPECT_EQ(director->getNotificationNode(), nullptr);
}

} // namespace
