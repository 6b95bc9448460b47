/*
 * Helpers for node trees and texts, without state of their own: they find nodes by name, style
 * labels, fill them from the language manager, check printf formats and regroup texts. Formatting
 * depends on an order: formatMatches must accept a format for its argument kinds before
 * formatChecked hands it to vsnprintf. The setters that take a key check for null before the
 * lookup, and a failed lookup leaves the widget as it was.
 */
#include "Classes/Utils/UIUtils.h"

#include <algorithm>

#include "Classes/TQLangManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>

using engine::Node;

// Returns null, with no listener added, when the search finds no button of that name, so callers
// must check the result before using it.
engine::ui::Button* UIUtils::bindButton(Node* root, const std::string& name,
                                        std::function<void(engine::Ref* sender)> onClick) {
    auto* button = seekNodeByName<engine::ui::Button>(root, name);
    if (button) {
        button->setTouchEnabled(true);
        button->addClickEventListener(std::move(onClick));
    }
    return button;
}

void UIUtils::styleText(engine::ui::Text* text, const engine::Color4B& color,
                        const engine::Color4B& outline, int outlineSize, float spacing) {
    if (!text) {
        return;
    }
    text->setTextColor(color);
    text->enableOutline(outline, outlineSize);
    text->setLetterSpacing(spacing);
}

// Adds to the current letter spacing, where styleText replaces it, so a second call widens the
// text again. From 0, width 3 and spacing 2 at twice OUTLINED_SPACING_FONT_SIZE give 0 + 3 + 2 * 2
// = 7; a negative width counts as 0 here.
void UIUtils::outlineText(engine::ui::Text* text, const engine::Color4B& colour, int width,
                          float spacing) {
    if (!text) {
        return;
    }
    text->enableOutline(colour, width);
    text->setLetterSpacing(text->getLetterSpacing() + static_cast<float>(std::max(width, 0)) +
                           spacing * text->getFontSize() / OUTLINED_SPACING_FONT_SIZE);
}

// Searches level by level with a queue, so of several nodes with the same name the one nearest the
// root wins; the root itself is tested first.
Node* UIUtils::seekNodeByName(Node* root, const std::string& name) {
    if (!root) {
        return nullptr;
    }
    std::deque<Node*> queue{root};
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        if (node->getName() == name) {
            return node;
        }
        for (Node* child : node->getChildren()) {
            queue.push_back(child);
        }
    }
    return nullptr;
}

bool UIUtils::lookUp(engine::ui::Text* text, const std::string& key, std::string& value,
                     std::string& font) {
    if (!text) {
        return false;
    }
    return TQLangManager::getInstance()->getLocalStringAndFontName(key, value, font);
}

void UIUtils::apply(engine::ui::Text* text, const std::string& font, const char* value) {
    text->setFontName(font);
    text->setString(value);
}

void UIUtils::setTextWithKey(engine::ui::Text* text, const std::string& key) {
    std::string value, font;
    if (lookUp(text, key, value, font)) {
        apply(text, font, value.c_str());
    }
}

void UIUtils::setLabelWithKey(engine::ui::Text* label, const std::string& key) {
    setTextWithKey(label, key);
}

void UIUtils::setButtonTextWithKey(engine::ui::Button* button, const std::string& key) {
    if (!button) {
        return;
    }
    std::string value, font;
    if (TQLangManager::getInstance()->getLocalStringAndFontName(key, value, font)) {
        button->setTitleText(value);
        button->setTitleFontName(font);
    }
}

void UIUtils::reportBadFormat(const std::string& key) {
    engine::log("[UIUtils] text \"%s\" does not match its format arguments", key.c_str());
}

namespace {

// Skips the digits of a width or precision at `i`; false when their value is above the bound.
bool readFieldNumber(const std::string& format, std::size_t& i) {
    std::size_t value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + static_cast<std::size_t>(format[i] - '0');
        // Tested after each digit, so a long run of digits stops at the bound instead of going on
        // until value wraps. No digits at all is accepted and leaves i unmoved.
        if (value > UIUtils::FORMAT_MAX_FIELD) {
            return false;
        }
        ++i;
    }
    return true;
}

} // namespace

// Walks the placeholders in step with kinds: each must fit the next kind, and none may be left
// over. "%5.2f of %d%%" passes with REAL, INTEGER but fails with INTEGER, REAL or with REAL alone,
// since vsnprintf would then read arguments of the wrong type or number.
bool UIUtils::formatMatches(const std::string& format, const std::vector<ArgKind>& kinds) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            continue;
        }
        // Flags, then a width and a precision of at most FORMAT_MAX_FIELD each: a text from a
        // file must not make one placeholder print gigabytes.
        while (i < format.size() && std::strchr("-+ #0", format[i])) {
            ++i;
        }
        if (!readFieldNumber(format, i)) {
            return false;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!readFieldNumber(format, i)) {
                return false;
            }
        }
        if (i >= format.size()) {
            return false;
        }
        char conversion = format[i];
        ArgKind kind;
        if (std::strchr("diuxXoc", conversion)) {
            kind = ArgKind::INTEGER;
        } else if (std::strchr("fFeEgGaA", conversion)) {
            kind = ArgKind::REAL;
        } else if (conversion == 's') {
            kind = ArgKind::STRING;
        } else {
            return false; // '*', '$', length modifiers, %n, %p and unknown letters
        }
        if (used >= kinds.size() || kinds[used] != kind) {
            return false;
        }
        ++used;
    }
    return used == kinds.size();
}

// Returns the length the full text needs, as vsnprintf does, so a result of size or more means the
// buffer holds a cut text. A negative result marks an error and leaves an empty string if the
// buffer has room for one.
int UIUtils::formatChecked(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The format was checked against the arguments by formatMatches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int written = std::vsnprintf(buffer, size, format, args);
#pragma GCC diagnostic pop
    va_end(args);
    if (written < 0 && size > 0) {
        buffer[0] = '\0';
    }
    return written;
}

// A null node starts the walk at root. Children that are not texts are walked recursively, while a
// text's own children move along with it.
void UIUtils::moveTextToTop(Node* root, Node* node) {
    if (!root) {
        return;
    }
    if (!node) {
        node = root;
    }
    // A snapshot: the walk moves texts out of the lists it walks.
    std::vector<engine::RefPtr<Node>> children(node->getChildren().begin(),
                                               node->getChildren().end());
    // A button's title is part of the button (it stays on it and follows its presses).
    auto* button = dynamic_cast<engine::ui::Button*>(node);
    for (const engine::RefPtr<Node>& child : children) {
        if (button && button->isTitleRenderer(child.get())) {
            continue;
        }
        auto* text = dynamic_cast<engine::ui::Text*>(child.get());
        if (!text) {
            moveTextToTop(root, child.get());
            continue;
        }
        bool visible = text->isVisible();
        engine::Vec2 position = text->getPosition();
        // The lifted text loses its parents, so their effect is folded in first: one hidden parent
        // below root hides it, and their positions are summed, without scale or rotation. A text
        // at (10, 5) in a panel at (100, 200) under root lands at (110, 205).
        for (Node* up = text->getParent(); up && up != root; up = up->getParent()) {
            visible = visible && up->isVisible();
            position += up->getPosition();
        }
        text->setPosition(position);
        // The snapshot's reference keeps the text alive between leaving its parent and joining
        // root.
        text->removeFromParentAndCleanup(false);
        text->setVisible(visible);
        root->addChild(text, LIFTED_TEXT_Z_ORDER);
    }
}
