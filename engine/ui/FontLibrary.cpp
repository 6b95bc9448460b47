/*
 * Turns font names into file paths and measures text with FreeType; it draws nothing. measure
 * splits text into lines and takes each width from lineWidth, which decodes the UTF-8 and sums
 * advanceOf over the code points, on the face that faceFor opened for the path. Faces, their
 * cached advances and the names already reported missing live in one shared instance, with no lock
 * around them, so calls must not overlap between threads. When no face can be opened, sizes are
 * fixed shares of the font size.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/platform/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace engine::ui {

namespace {

// Decides whether a name means a font file or a system font. The tail is lower-cased first, so
// "Title.TTF" counts as a file too.
bool hasFontExtension(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        std::size_t n = std::strlen(ext);
        if (name.size() < n) {
            return false;
        }
        std::string tail = name.substr(name.size() - n);
        // The lambda takes unsigned char because tolower is undefined for negative values, which
        // plain char can hold for non-ASCII bytes.
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return tail == ext;
    };
    return endsWith(".ttf") || endsWith(".otf");
}

// Text after the last '/': "ui/fonts/a.ttf" gives "a.ttf", and a name without a slash comes back
// whole.
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Used when no font file can be opened at all: a plausible average glyph.
constexpr float FALLBACK_ADVANCE = 0.5f;
constexpr float FALLBACK_LINE_HEIGHT = 1.2f;

} // namespace

// Reads the lead byte for the number of continuation bytes, then shifts in six bits from each. The
// bytes C3 A9 give extra = 1 and code 0x03, then (0x03 << 6) | 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = -1;
        if (byte < 0x80) {
            extra = 0;
        } else if ((byte >> 5) == 0x6) {
            extra = 1;
        } else if ((byte >> 4) == 0xe) {
            extra = 2;
        } else if ((byte >> 3) == 0x1e) {
            extra = 3;
        }
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // malformed and text[i + k] stays in range.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        // The mask keeps the payload bits of the lead byte: 0x1f, 0x0f and 0x07 for one, two and
        // three continuation bytes.
        char32_t code = ok ? (extra == 0 ? byte : byte & (0x3f >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        // Only one byte is skipped after a mistake, so decoding picks up again at the next valid
        // lead byte; each bad byte yields its own replacement character.
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// One font file known to the library, which owns it. An entry whose face is null records a file
// that could not be opened.
struct FontLibrary::Face {
    std::string path;
    FT_Face face = nullptr;
    // The size last set on the FreeType face; -1 makes the first advanceOf call set it.
    float currentSize = -1;
    // (size in 1/64 px, code point) -> advance in pixels
    std::unordered_map<std::uint64_t, float> advances;
};

namespace {
Singleton<FontLibrary> s_instance;
} // namespace

FontLibrary* FontLibrary::getInstance() {
    // The constructor is private, so the object has to be made by a lambda inside this member
    // function.
    return s_instance.get([] { return new FontLibrary(); },
                          [](FontLibrary* instance) { delete instance; });
}

FontLibrary::FontLibrary() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        log("[Font] FreeType could not be initialised");
        // A null library is remembered rather than treated as fatal: faceFor then returns null and
        // measuring uses the fallback factors.
        library = nullptr;
    }
    m_library = library;
}

FontLibrary::~FontLibrary() {
    // Faces go before the library, because FT_Done_FreeType also frees the faces still open and a
    // later FT_Done_Face would touch freed memory.
    for (Face* face : m_faces) {
        if (face->face) {
            FT_Done_Face(face->face);
        }
        delete face;
    }
    if (m_library) {
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    }
}

std::string FontLibrary::resolveFontPath(const std::string& fontName) {
    // A name without a font extension is taken as a system font, so it is neither searched for nor
    // logged as missing.
    if (!hasFontExtension(fontName)) {
        return "";
    }
    if (!FileUtils::isResourceName(fontName)) {
        // Font names come from layouts and language files: they stay inside the resources.
        log("[Font] font name outside the resources refused: %s", fontName.c_str());
        return "";
    }
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(fontName);
    if (full.empty()) {
        // Layouts name the same font by several folders; every copy is also under "fonts/".
        full = files->fullPathForFilename("fonts/" + baseName(fontName));
    }
    // Each missing name is logged once, however many texts ask for it.
    if (full.empty() && std::find(m_reportedMissing.begin(), m_reportedMissing.end(), fontName) ==
                            m_reportedMissing.end()) {
        m_reportedMissing.push_back(fontName);
        log("[Font] font file not found: %s", fontName.c_str());
    }
    return full;
}

// Finds or opens the face of a path; an empty path means the default font. The result stays owned
// by the library and is null when the font cannot be used.
FontLibrary::Face* FontLibrary::faceFor(const std::string& fontPath) {
    std::string path = fontPath;
    if (path.empty()) {
        path = FileUtils::getInstance()->fullPathForFilename(DEFAULT_FONT);
    }
    for (Face* face : m_faces) {
        if (face->path == path) {
            return face->face ? face : nullptr;
        }
    }
    auto* face = new Face();
    face->path = path;
    // Stored before the attempt to open it, so a failure is remembered too: later calls find the
    // entry and return null without another try or log line.
    m_faces.push_back(face);
    if (!m_library || path.empty()) {
        return nullptr;
    }
    if (FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face->face) != 0) {
        face->face = nullptr;
        log("[Font] cannot open font file: %s", path.c_str());
        return nullptr;
    }
    return face;
}

// Advance of one code point in pixels, plus kerning against the previous one (0 at the start of a
// line). The face must be non-null.
float FontLibrary::advanceOf(Face* face, float fontSize, char32_t code, char32_t previous) {
    // Sizes are keyed in 1/64 pixel, FreeType's own unit: 24 becomes 1536 in the upper half of the
    // key, with the code point in the lower half.
    auto size64 = static_cast<std::uint64_t>(std::lround(fontSize * 64));
    std::uint64_t key = (size64 << 32) | code;
    // Needed even when the advance is cached, since FT_Get_Kerning below scales by the face's
    // current size. At 72 dpi one point equals one pixel.
    if (face->currentSize != fontSize) {
        FT_Set_Char_Size(face->face, 0, static_cast<FT_F26Dot6>(size64), 72, 72);
        face->currentSize = fontSize;
    }
    float advance = 0;
    auto found = face->advances.find(key);
    if (found != face->advances.end()) {
        advance = found->second;
    } else {
        // Unhinted linear advances: independent of the rasteriser and of the backend.
        if (FT_Load_Char(face->face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            // linearHoriAdvance is 16.16 fixed point, hence the division by 65536.
            advance = static_cast<float>(face->face->glyph->linearHoriAdvance) / 65536.0f;
        }
        // A glyph that fails to load is cached with advance 0, so it adds no width and is not
        // loaded again.
        face->advances.emplace(key, advance);
    }
    // Kerning depends on the pair, so it is added after the cache lookup and never stored with the
    // single advance.
    if (previous != 0 && FT_HAS_KERNING(face->face)) {
        FT_Vector kern{};
        FT_UInt left = FT_Get_Char_Index(face->face, previous);
        FT_UInt right = FT_Get_Char_Index(face->face, code);
        if (FT_Get_Kerning(face->face, left, right, FT_KERNING_UNFITTED, &kern) == 0) {
            advance += static_cast<float>(kern.x) / 64.0f;
        }
    }
    return advance;
}

float FontLibrary::lineHeight(const std::string& fontPath, float fontSize) {
    Face* face = faceFor(fontPath);
    // Bitmap-only fonts have no units per em, so the division below needs this guard.
    if (!face || face->face->units_per_EM == 0) {
        return fontSize * FALLBACK_LINE_HEIGHT;
    }
    // Scales design units to pixels and rounds up: height 1200 with 1000 units per em at size 24
    // is 28.8, so 29.
    return std::ceil(static_cast<float>(face->face->height) * fontSize /
                     static_cast<float>(face->face->units_per_EM));
}

float FontLibrary::lineWidth(const std::string& fontPath, float fontSize, const std::string& text,
                             float letterSpacing) {
    std::u32string codes = decodeUtf8(text);
    if (codes.empty()) {
        return 0;
    }
    Face* face = faceFor(fontPath);
    float width = 0;
    char32_t previous = 0;
    for (char32_t code : codes) {
        width += face ? advanceOf(face, fontSize, code, previous) : fontSize * FALLBACK_ADVANCE;
        previous = code;
    }
    // Spacing goes between letters only: three code points at spacing 2 add 4. The early return
    // for empty text keeps size() - 1 from wrapping round.
    width += letterSpacing * static_cast<float>(codes.size() - 1);
    // A strongly negative letter spacing could otherwise give a width below zero.
    return std::max(0.0f, width);
}

TextMetrics FontLibrary::measure(const std::string& fontPath, float fontSize,
                                 const std::string& text, float letterSpacing, float maxWidth) {
    TextMetrics metrics;
    metrics.lineHeight = lineHeight(fontPath, fontSize);

    auto pushLine = [&](const std::string& line) {
        metrics.lines.push_back({line, lineWidth(fontPath, fontSize, line, letterSpacing)});
    };

    std::size_t start = 0;
    // Runs once per '\n'-separated paragraph and at least once, so empty text still yields one
    // empty line and a trailing newline adds another.
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (maxWidth <= 0 || lineWidth(fontPath, fontSize, paragraph, letterSpacing) <= maxWidth) {
            pushLine(paragraph);
        } else {
            // Greedy wrap at spaces; a word wider than the line is cut between letters.
            std::string line;
            std::size_t pos = 0;
            // pos may equal the length after a trailing space; the last word is then empty and the
            // loop ends at the break.
            while (pos <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', pos);
                std::string word = paragraph.substr(
                    pos, space == std::string::npos ? std::string::npos : space - pos);
                // The space is put back only between joined words, so the one at a line break
                // disappears.
                std::string candidate = line.empty() ? word : line + " " + word;
                if (lineWidth(fontPath, fontSize, candidate, letterSpacing) <= maxWidth) {
                    line = candidate;
                } else {
                    if (!line.empty()) {
                        pushLine(line);
                        line.clear();
                    }
                    // Cut an over-long word at code point boundaries.
                    while (lineWidth(fontPath, fontSize, word, letterSpacing) > maxWidth) {
                        std::size_t cut = 0;
                        std::size_t next = 0;
                        // Tries one more whole letter each turn, with cut as the last boundary
                        // that fitted. If letters are 10 wide and maxWidth is 50, "abcdefgh" stops
                        // at next = 6 with cut = 5, giving "abcde" and leaving "fgh".
                        do {
                            cut = next;
                            next = cut + 1;
                            while (next < word.size() &&
                                   (static_cast<unsigned char>(word[next]) & 0xc0) == 0x80) {
                                ++next;
                            }
                        } while (next <= word.size() &&
                                 lineWidth(fontPath, fontSize, word.substr(0, next),
                                           letterSpacing) <= maxWidth);
                        if (cut == 0) {
                            // Without this a maxWidth narrower than one letter would cut nothing
                            // and the outer loop would never end.
                            cut = next; // at least one letter per line
                        }
                        pushLine(word.substr(0, cut));
                        word = word.substr(cut);
                    }
                    // The rest of a cut word opens the next line, so following words can still
                    // join it.
                    line = word;
                }
                if (space == std::string::npos) {
                    break;
                }
                pos = space + 1;
            }
            pushLine(line);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }

    float widest = 0;
    for (const TextLine& line : metrics.lines) {
        widest = std::max(widest, line.width);
    }
    // Only the total width is rounded up; the widths kept per line stay exact.
    metrics.size =
        Size(std::ceil(widest), metrics.lineHeight * static_cast<float>(metrics.lines.size()));
    return metrics;
}

} // namespace engine::ui
