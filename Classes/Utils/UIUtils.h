#pragma once

#include "engine/base/Color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class Node;
class Ref;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

// Helpers shared by the screens: finding layout nodes by name, filling texts from the
// language table, lifting texts above their layout. No state.
class UIUtils {
public:
    // Breadth-first: the root itself, then its children in child order, then their children
    // level by level. Null when none matches or the root is null.
    static engine::Node* seekNodeByName(engine::Node* root, const std::string& name);
    template <class T> static T* seekNodeByName(engine::Node* root, const std::string& name) {
        return dynamic_cast<T*>(seekNodeByName(root, name));
    }

    // Makes the button named `name` below `root` touchable and gives it `onClick`; the button,
    // or null (nothing bound) when there is none.
    static engine::ui::Button* bindButton(engine::Node* root, const std::string& name,
                                          std::function<void(engine::Ref* sender)> onClick);
    // Colour, outline and letter spacing of a text (the spacing taken whole: for large
    // texts, whose outlines leave their letters apart); a null text is left alone.
    static void styleText(engine::ui::Text* text, const engine::Color4B& color,
                          const engine::Color4B& outline, int outlineSize, float spacing);
    // An outline of `width` in `colour`, and the letters set `spacing` closer (negative) or
    // apart than outlined letters stand. Our glyphs do not widen with their outline, so the
    // outlines of neighbouring letters meet in the gaps and, with the spacing taken whole,
    // fill the space between small words: the outline's width is given back to the spacing
    // once and `spacing` is scaled to the font size (whole at OUTLINED_SPACING_FONT_SIZE).
    // Added to the spacing the text has; set the font size first. A null text is left alone.
    static void outlineText(engine::ui::Text* text, const engine::Color4B& colour, int width,
                            float spacing);
    static constexpr float OUTLINED_SPACING_FONT_SIZE = 96;

    // Text and font of `key` from the language table; a missing key (or a null widget) leaves
    // the widget as it is.
    static void setTextWithKey(engine::ui::Text* text, const std::string& key);
    // Labels are text widgets in this engine; the same as setTextWithKey.
    static void setLabelWithKey(engine::ui::Text* label, const std::string& key);
    // The button's title text and title font.
    static void setButtonTextWithKey(engine::ui::Button* button, const std::string& key);

    // The localised text of `key` used as a printf format with `args` (at most 102400 bytes
    // kept). The placeholders must match the arguments in number and kind (integers for
    // d i u x X o c, numbers for f F e E g G, strings for s); a text whose placeholders do
    // not match is not formatted, the widget keeps its text and a log line names the key.
    template <class... Args>
    static void setTextWithKeyAndFormat(engine::ui::Text* text, const std::string& key,
                                        Args... args) {
        static_assert(((std::is_arithmetic_v<Args> || std::is_same_v<Args, const char*> ||
                        std::is_same_v<Args, char*>)&&...),
                      "format arguments are numbers or C strings");
        std::vector<ArgKind> kinds{kindOf<Args>()...};
        std::string format, font;
        if (!lookUp(text, key, format, font)) {
            return;
        }
        if (!formatMatches(format, kinds)) {
            reportBadFormat(key);
            return;
        }
        std::vector<char> buffer(FORMAT_BUFFER_SIZE);
        formatInto(buffer, format, args...);
        apply(text, font, buffer.data());
    }

    // Lifts every text widget below `node` (default: `root`) to `root` at z-order 99, at the
    // sum of its and its ancestors' positions, hidden when it or any ancestor below `root`
    // is hidden.
    static void moveTextToTop(engine::Node* root, engine::Node* node = nullptr);

    static constexpr std::size_t FORMAT_BUFFER_SIZE = 102400;
    // Widest width and precision a placeholder may ask for ("%.2147483647f" is refused).
    static constexpr std::size_t FORMAT_MAX_FIELD = 100;
    static constexpr int LIFTED_TEXT_Z_ORDER = 99;

    enum class ArgKind { INTEGER, REAL, STRING };
    // True when the conversions of `format` take exactly `kinds`, in order ("%%" takes none;
    // '*' widths, positional arguments, length modifiers and a width or precision above
    // FORMAT_MAX_FIELD are refused).
    static bool formatMatches(const std::string& format, const std::vector<ArgKind>& kinds);

private:
    template <class T> static constexpr ArgKind kindOf() {
        if constexpr (std::is_floating_point_v<T>) {
            return ArgKind::REAL;
        } else if constexpr (std::is_arithmetic_v<T>) {
            return ArgKind::INTEGER;
        } else {
            return ArgKind::STRING;
        }
    }
    // Integers go as int (unsigned int when unsigned), numbers as double: the placeholders
    // carry no length modifiers.
    template <class T> static auto promote(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(value);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return static_cast<int>(value);
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<unsigned int>(value);
        } else {
            return value;
        }
    }
    template <class... Args>
    static void formatInto(std::vector<char>& buffer, const std::string& format, Args... args);

    static bool lookUp(engine::ui::Text* text, const std::string& key, std::string& format,
                       std::string& font);
    static void apply(engine::ui::Text* text, const std::string& font, const char* value);
    static void reportBadFormat(const std::string& key);
    static int formatChecked(char* buffer, std::size_t size, const char* format, ...);
};

template <class... Args>
void UIUtils::formatInto(std::vector<char>& buffer, const std::string& format, Args... args) {
    formatChecked(buffer.data(), buffer.size(), format.c_str(), promote(args)...);
}
