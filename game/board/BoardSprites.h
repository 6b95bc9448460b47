#pragma once

// Drawing helpers shared by the cells and the pieces. Art is looked up by sprite-frame name;
// an unknown frame still yields a node (named after the frame, drawing nothing) so that the
// board's tree, positions and animations are the same with or without the art.

#include <string>

namespace engine {
class FiniteTimeAction;
class Node;
} // namespace engine

namespace board {

// printf-style frame name.
std::string frameName(const char* format, int a);
std::string frameName(const char* format, int a, int b);

// A sprite of the named frame, auto-released, named `frame`.
engine::Node* frameSprite(const std::string& frame);
// A sprite of an image file, auto-released, named `file`.
engine::Node* fileSprite(const std::string& file);
// Shows another frame on a sprite made by `frameSprite` and renames it.
void setFrame(engine::Node* sprite, const std::string& frame);
// Frame animation through `format` numbered first..last at `perFrame` seconds each; when the
// frames are unknown, a wait of the same length.
engine::FiniteTimeAction* frameAnimation(const char* format, int first, int last, float perFrame);
// Adds `node` to `parent` at `z` when both exist.
void addTo(engine::Node* parent, engine::Node* node, int z = 0);
// A sound effect through the game's audio switches.
void playEffect(const char* file);

} // namespace board
