/*
 * Sets up buttons and texts for the shop windows and puts up with missing ones, so callers need
 * not test each lookup first.
 */
#include "game/progress/ShopParts.h"

#include "Classes/Utils/UIUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace shop_parts {

engine::ui::Button* bindButton(engine::Node* panel, const std::string& name,
                               std::function<void(engine::Ref* sender)> onClick) {
    auto* button = UIUtils::seekNodeByName<engine::ui::Button>(panel, name);
    // Without a button the handler is simply dropped, and the null result tells the caller to skip
    // further styling.
    if (button) {
        button->setTouchEnabled(true);
        button->addClickEventListener(std::move(onClick));
    }
    return button;
}

void styleText(engine::ui::Text* text, const engine::Color4B& color, const engine::Color4B& outline,
               int outlineSize, float spacing) {
    if (!text) {
        return;
    }
    text->setTextColor(color);
    text->enableOutline(outline, outlineSize);
    text->setLetterSpacing(spacing);
}

} // namespace shop_parts
