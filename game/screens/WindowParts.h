#pragma once

// Pieces the level windows share: the curved level title, the leaderboard's slides, text
// styles, goal icons and the button sound.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>

#include <string>

namespace engine {
class Node;
class Ref;
class Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class Leaderboard;

namespace window_parts {

// Where the leaderboard waits below the screen, and where it leaves to.
constexpr float LEADERBOARD_HIDDEN_Y = -240;
constexpr float LEADERBOARD_GONE_Y = -440;
constexpr int TITLE_Z_ORDER = 99;
constexpr int TITLE_TAG = 99;

// Replaces the text node "TitleText" of `panel` by a curved "LEVEL  <stage>" text of the
// same name at its position. False when the panel has no such node.
bool replaceTitle(engine::Node* panel, int stage);

// The leaderboard of `stage` with `bestScore`, added to `window` at (0, -240); null (and a
// log line) when it cannot be built.
Leaderboard* addLeaderboard(engine::Node* window, int stage, int bestScore);
// From below the screen up to the banner's top, with a small bounce.
void slideLeaderboardIn(engine::Node* leaderboard);
// Down to `y` in 0.4 s, while the window closes.
void slideLeaderboardOut(engine::Node* leaderboard, float y);

// Colour, outline and letter spacing of a text; a null text is left alone.
void styleText(engine::ui::Text* text, const engine::Color4B& color, const engine::Color4B& outline,
               int outlineSize, float spacing);
// The goal picture of goal slot `slot`: a frame of the gem sheet for the six colours, an
// icon file for the others. Null when there is none.
engine::Sprite* goalIcon(int slot);
// Shows the goal picture of `slot` on an existing sprite.
void showGoalIcon(engine::Sprite* sprite, int slot);

void playClick();

// Makes the button named `name` below `panel` touchable and gives it `onClick`; the button,
// or null (nothing bound) when there is none.
engine::ui::Button* bindButton(engine::Node* panel, const std::string& name,
                               std::function<void(engine::Ref* sender)> onClick);

// Lays the four dark panels "TopPanel", "BottomPanel", "LeftPanel" and "RightPanel" of a
// tutorial mask around `highlight` on a screen of `screen`, each anchored at its lower left
// corner with a background of `opacity`. An empty rectangle leaves the top panel covering
// the whole screen.
void layMaskPanels(engine::Node* mask, const engine::Rect& highlight, const engine::Size& screen,
                   std::uint8_t opacity);

// True when the current stage record is played against the clock.
bool isTimedLevel();

} // namespace window_parts
