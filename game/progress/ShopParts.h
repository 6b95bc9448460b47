#pragma once

#include "engine/base/Color.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Ref;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

// Small pieces the shop and the buy windows share.
namespace shop_parts {

// Makes the button named `name` below `panel` touchable and gives it `onClick`; the button, or
// null (nothing bound) when there is none.
engine::ui::Button* bindButton(engine::Node* panel, const std::string& name,
                               std::function<void(engine::Ref* sender)> onClick);

// Colour, outline and letter spacing of a text; a null text is left alone.
void styleText(engine::ui::Text* text, const engine::Color4B& color, const engine::Color4B& outline,
               int outlineSize, float spacing);

} // namespace shop_parts
