#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine::ui {

// One laid-out line of a text run.
struct TextLine {
    std::string text;
    float width = 0;
};

// The size of a text run as drawn: lines after wrapping, the widest line and the total height.
struct TextMetrics {
    std::vector<TextLine> lines;
    Size size;
    float lineHeight = 0;
};

// Font files and their metrics, read with FreeType. The headless and the window backend
// share this code, so text sizes (and the layout maths built on them) are the same in tests
// and on screen. Faces are opened once per file and kept.
class FontLibrary {
public:
    static FontLibrary* getInstance();

    // The full path of a font: a file name (".ttf"/".otf") found through the search paths,
    // else the file of that name under "fonts/"; "" for system font names and missing
    // files, which draw with the default font.
    std::string resolveFontPath(const std::string& fontName);
    // The font used for "" and for names that resolve to nothing.
    static constexpr const char* DEFAULT_FONT = "fonts/MergePro-Bold.ttf";

    // Measures UTF-8 text at a pixel size. `letterSpacing` is added between letters;
    // `maxWidth` > 0 wraps at spaces (or inside a word longer than a line).
    TextMetrics measure(const std::string& fontPath, float fontSize, const std::string& text,
                        float letterSpacing = 0, float maxWidth = 0);

    // Width of one line (no wrapping).
    float lineWidth(const std::string& fontPath, float fontSize, const std::string& text,
                    float letterSpacing = 0);
    float lineHeight(const std::string& fontPath, float fontSize);

    ~FontLibrary();

private:
    FontLibrary();
    struct Face;
    Face* faceFor(const std::string& fontPath);
    float advanceOf(Face* face, float fontSize, char32_t code, char32_t previous);

    void* m_library = nullptr; // FT_Library
    std::vector<Face*> m_faces;
    std::vector<std::string> m_reportedMissing;
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

} // namespace engine::ui
