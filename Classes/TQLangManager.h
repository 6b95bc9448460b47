#pragma once

#include <memory>
#include <string>

// The language table: texts by key from "langres/GameResources.<code>.json", each with the
// font to draw it with. Two tables are loaded: the default language (the fallback for keys
// the current one lacks) and the current language. Both are English in this game.
//
// File format: a JSON object with "FontList" (font style -> font file or system font name;
// "default" is used for keys without a style) and "Resources" (text key -> UTF-8 text, may
// hold printf placeholders). A key may carry a style after a dot: "daytext3.title2" uses
// FontList["title2"] when present, else FontList["default"].
class TQLangManager {
public:
    // Engine language values.
    static constexpr int LANGUAGE_ENGLISH = 0;
    static constexpr int LANGUAGE_CHINESE = 1;

    // On first use adds "langres" to the search paths and loads English as default and current.
    static TQLangManager* getInstance();

    // Loads the file of `language` into the default slot (`asDefault`) or the current one.
    // False when the file is missing (the current slot then falls back to the default
    // language), not JSON, or not an object with "Resources" (slot unchanged, a log line
    // names the file and the reason).
    bool setLanguage(int language, bool asDefault);

    // The text of `key` from the current table, else the default one; "" when neither has it.
    std::string getLocalString(const std::string& key) const;
    // As above, with the font of the table the text came from. False when not found.
    bool getLocalStringAndFontName(const std::string& key, std::string& text,
                                   std::string& fontName) const;

    int getCurrentLanguage() const;
    const std::string& getCurrentLanguageCode() const;

    // "en-US", "zh-CN", or "" for any other value.
    static std::string languageCode(int language);
    static std::string resourceFileName(int language);

    ~TQLangManager();

private:
    TQLangManager();
    struct Slot;
    std::unique_ptr<Slot> m_current;
    std::unique_ptr<Slot> m_default;
};
