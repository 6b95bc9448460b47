/*
 * Shows a strip where a banner ad would be. showBannerPlaceholder asks the ad bridge for the
 * position of the shown banner; an empty answer ends it there with the director untouched.
 * Otherwise createBannerPlaceholder builds strip, edge line and label as one node, which is handed
 * to the director as its notification node.
 */
#include "desktop/AdPlaceholder.h"

#include "Classes/NativeBridge/TQNativeBridge.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"

namespace desktop {

namespace {

constexpr const char* kAdmobBridge = "com/brisvelutil/ads/AdmobBridge";

} // namespace

engine::Node* createBannerPlaceholder(const std::string& position, const engine::Size& screen,
                                      float height) {
    auto* strip =
        engine::LayerColor::create(engine::Color4B(52, 52, 60, 235), screen.width, height);
    strip->setName("AdPlaceholder");
    // y counts upwards from the bottom, and a position other than "TOP" means the bottom: on a
    // screen 1136 high, a strip of 100 sits at y 1036 or 0.
    strip->setPosition({0, position == "TOP" ? screen.height - height : 0});
    auto* edge = engine::LayerColor::create(engine::Color4B(150, 150, 160, 255), screen.width, 2);
    // Placed within the strip, on the side that faces the game.
    edge->setPosition({0, position == "TOP" ? 0 : height - 2});
    strip->addChild(edge);
    auto* label = engine::ui::Text::create("Ad", "fonts/MergePro-Bold.ttf", height * 0.34f);
    label->setName("AdText");
    label->setTextColor(engine::Color4B(220, 220, 228, 255));
    label->setPosition({screen.width / 2, height / 2});
    strip->addChild(label);
    return strip;
}

bool showBannerPlaceholder() {
    const std::string position =
        TQNativeBridge::callStaticStringMethod(kAdmobBridge, "shownBanner");
    if (position.empty()) {
        return false;
    }
    AutoSceneSize* metrics = AutoSceneSize::getInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setNotificationNode(
        createBannerPlaceholder(position, director->getWinSize(), metrics->bannerHeight));
    engine::log("[Desktop] banner ad placeholder shown at the %s",
                position == "TOP" ? "top" : "bottom");
    return true;
}

} // namespace desktop
