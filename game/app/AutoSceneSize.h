#pragma once

#include "engine/base/Geometry.h"

// The design resolution and the layout metrics every screen reads. Start-up fixes the design
// width once with `setVirtualScreenWidth`; the height follows the window's aspect ratio, never
// shorter than 9:16 (a wider window shows the 9:16 design with bands at the sides).
class AutoSceneSize {
public:
    static AutoSceneSize* getInstance();

    // Recomputes every field from the frame's pixel size and sets the design resolution
    // (width, height) with the exact-fit policy. `pixelScale` is the scale the design is drawn
    // at: the frame's width over `width`, or its height over the design height when the frame
    // is relatively wider than 9:16.
    void setVirtualScreenWidth(float width);

    // Layout files are drawn for a height of 1400; this maps one of their y values onto
    // the screen.
    float layoutY(float y) const { return y * screenHeight / 1400.0f; }

    engine::Size designSize;
    engine::Vec2 boardAreaCenter;
    engine::Vec2 screenCenter;
    float pixelScale = 1.0f;
    float screenHeight = 0;
    float screenWidth = 0;
    float bannerHeight = 0;
    float topInset = 0;
    float cellSize = 0;
    float boardScale = 0;
    float topBarHeight = 0;
    float bottomBarHeight = 0;

private:
    AutoSceneSize() = default;
    bool init() { return true; }
};
