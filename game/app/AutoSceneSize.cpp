#include "game/app/AutoSceneSize.h"

#include "engine/base/Singletons.h"
#include "engine/director/Director.h"

#include <algorithm>

namespace {
constexpr float BANNER_HEIGHT = 100.0f;
constexpr float TOP_BAR_HEIGHT = 210.0f;
constexpr float BOTTOM_BAR_HEIGHT = 120.0f;
constexpr float CELL_SIZE = 75.0f;
// Below this design height the board and window panels shrink to fit.
constexpr float FULL_BOARD_HEIGHT = 1300.0f;
// The screens are laid out for 9:16 or taller: below this height per unit of width the fixed
// bands (top panel, tool bar, banner) leave the shrinking board too little room and cover it.
constexpr float MIN_HEIGHT_PER_WIDTH = 16.0f / 9.0f;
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
    // A frame relatively wider than 9:16 keeps the 9:16 design, drawn at the frame's height and
    // centred with empty bands at the sides.
    pixelScale = frame.width / width;
    const float height = std::max(frame.height / pixelScale, width * MIN_HEIGHT_PER_WIDTH);
    pixelScale = std::min(pixelScale, frame.height / height);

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
