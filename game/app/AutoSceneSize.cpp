#include "game/app/AutoSceneSize.h"

#include "engine/base/Singletons.h"
#include "engine/director/Director.h"

namespace {
constexpr float BANNER_HEIGHT = 100.0f;
constexpr float TOP_BAR_HEIGHT = 210.0f;
constexpr float BOTTOM_BAR_HEIGHT = 120.0f;
constexpr float CELL_SIZE = 75.0f;
// Below this design height the board and window panels shrink to fit.
constexpr float FULL_BOARD_HEIGHT = 1300.0f;
} // namespace

namespace {
engine::Singleton<AutoSceneSize> s_instance;
} // namespace

AutoSceneSize* AutoSceneSize::getInstance() {
    return s_instance.get(
        [] {
            auto* created = new AutoSceneSize();
            created->init();
            return created;
        },
        [](AutoSceneSize* instance) { delete instance; });
}

void AutoSceneSize::setVirtualScreenWidth(float width) {
    engine::Director* director = engine::Director::getInstance();
    engine::Size frame = director->getFrameSize();
    pixelScale = frame.width / width;
    float height = frame.height / pixelScale;

    designSize = engine::Size(width, height);
    boardAreaCenter = engine::Vec2(width * 0.5f, (height + BANNER_HEIGHT) * 0.5f);
    screenCenter = engine::Vec2(width * 0.5f, height * 0.5f);
    screenHeight = height;
    screenWidth = width;
    bannerHeight = BANNER_HEIGHT;
    topInset = 0;
    boardScale = height < FULL_BOARD_HEIGHT ? height / FULL_BOARD_HEIGHT : 1.0f;
    cellSize = CELL_SIZE * boardScale;
    topBarHeight = TOP_BAR_HEIGHT;
    bottomBarHeight = BOTTOM_BAR_HEIGHT;

    director->setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
}
