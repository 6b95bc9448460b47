#pragma once

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"

// How much of the space between two words of `text` its letters' outlines leave open, and
// the width of a plain space, both in the text's font, size and letter spacing.
struct WordGap {
    float open;
    float space;
};

inline WordGap wordGap(const engine::ui::Text& text) {
    engine::ui::FontLibrary* fonts = engine::ui::FontLibrary::getInstance();
    const auto line = [&](const char* sample) {
        return fonts->lineWidth(text.getFontPath(), text.getFontSize(), sample,
                                text.getLetterSpacing());
    };
    return {line("e s") - line("es") - 2.0f * static_cast<float>(text.getOutlineSize()), line(" ")};
}
