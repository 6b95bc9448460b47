/*
 * Turns the text of an XML property list into a tree of PlistValue, from memory or from a file.
 * readPlistFile resolves the name, loads the file under a size limit and hands the text to
 * parsePlist, which runs a PlistReader once over it. The reader moves a single cursor forward
 * through the text, and readValue calls itself through readDict and readArray for nested
 * containers. Failure travels up as false, while the message with its line number waits in the
 * reader until run() puts it in the result.
 */
#include "engine/textures/Plist.h"

#include "engine/base/Utf8.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <charconv>

namespace engine {

// -- the XML reader: a small recursive-descent parser for the plist subset of XML.

namespace {

// Bounds the recursion of readValue through readDict and readArray, so deeply nested input ends in
// an error instead of exhausting the stack. The root has depth 0, so a value at depth 64 is still
// read and one at 65 is refused.
constexpr int MAX_DEPTH = 64;
// 2^63: doubles in [-2^63, 2^63) convert to a 64-bit integer.
constexpr double kInt64Bound = 9223372036854775808.0;

// The methods share the cursor m_pos and the message m_error. A read method that returns true has
// moved the cursor past what it read; one that returns false has recorded an error, and its
// callers must stop and pass the false on.
class PlistReader {
public:
    explicit PlistReader(std::string_view xml) : m_xml(xml) {}

    PlistResult run() {
        PlistResult result;
        skipMisc();
        if (atEnd()) {
            result.error = "empty document";
            return result;
        }
        bool wrapped = false;
        Tag tag;
        // The first tag is read only to see whether it is <plist>. If it is not, the cursor
        // returns here so that readValue can read the same tag as the root value.
        std::size_t mark = m_pos;
        if (!readTag(tag)) {
            result.error = m_error;
            return result;
        }
        if (tag.name == "plist" && !tag.closing) {
            wrapped = true;
            if (tag.selfClosing) {
                result.error = where() + "empty <plist>";
                return result;
            }
        } else {
            m_pos = mark;
        }
        if (!readValue(result.value, 0)) {
            result.error = m_error;
            result.value = PlistValue();
            return result;
        }
        skipMisc();
        if (wrapped && !expectClosing("plist")) {
            result.error = m_error;
            // The value has been read in full by now, but it is dropped so that an error is not
            // returned together with usable data.
            result.value = PlistValue();
            return result;
        }
        skipMisc();
        if (!atEnd()) {
            result.error = where() + "unexpected content after the root value";
            result.value = PlistValue();
        }
        return result;
    }

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    bool atEnd() const { return m_pos >= m_xml.size(); }

    std::string where() const {
        int line =
            1 +
            static_cast<int>(std::count(
                m_xml.begin(),
                m_xml.begin() + static_cast<std::ptrdiff_t>(std::min(m_pos, m_xml.size())), '\n'));
        return "line " + std::to_string(line) + ": ";
    }

    // Keeps the first message, the one nearest the cause, if fail is called again. It returns
    // false so that callers can write "return fail(...)". The line is that of the cursor at the
    // time, which after a successful readTag is already past the tag.
    bool fail(const std::string& message) {
        if (m_error.empty()) {
            m_error = where() + message;
        }
        return false;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace() {
        while (!atEnd() && isSpace(m_xml[m_pos])) {
            ++m_pos;
        }
    }

    // Near the end substr gives a shorter piece, which then compares unequal. The cursor must not
    // pass the end of the text, or substr would throw.
    bool startsWith(std::string_view prefix) const {
        return m_xml.substr(m_pos, prefix.size()) == prefix;
    }

    // Skips white space, comments, the XML declaration, processing instructions and DOCTYPE.
    void skipMisc() {
        for (;;) {
            skipSpace();
            std::string_view close;
            if (startsWith("<!--")) {
                close = "-->";
            } else if (startsWith("<?")) {
                close = "?>";
            } else if (startsWith("<!DOCTYPE") || startsWith("<!doctype")) {
                close = ">";
            } else {
                return;
            }
            // The search starts after the two opening characters. An unclosed construct swallows
            // the rest of the text, so a readTag that follows reports the end of the document.
            std::size_t end = m_xml.find(close, m_pos + 2);
            m_pos = end == std::string_view::npos ? m_xml.size() : end + close.size();
        }
    }

    // Reads one tag; attributes are skipped.
    bool readTag(Tag& tag) {
        // The cursor must stand on '<', so callers skip white space and comments first. On failure
        // it stays where it was.
        if (atEnd() || m_xml[m_pos] != '<') {
            return fail(atEnd() ? "unexpected end of document" : "'<' expected");
        }
        std::size_t end = m_xml.find('>', m_pos);
        if (end == std::string_view::npos) {
            return fail("unterminated tag");
        }
        std::string_view inner = m_xml.substr(m_pos + 1, end - m_pos - 1);
        tag = Tag();
        if (!inner.empty() && inner.front() == '/') {
            tag.closing = true;
            inner.remove_prefix(1);
        }
        if (!inner.empty() && inner.back() == '/') {
            tag.selfClosing = true;
            inner.remove_suffix(1);
        }
        // The name ends at the first white space: <plist version="1.0"> gives "plist". The slashes
        // are already removed, so <true/> gives "true" with selfClosing set.
        std::size_t nameEnd = 0;
        while (nameEnd < inner.size() && !isSpace(inner[nameEnd])) {
            ++nameEnd;
        }
        tag.name = std::string(inner.substr(0, nameEnd));
        if (tag.name.empty()) {
            return fail("tag without a name");
        }
        m_pos = end + 1;
        return true;
    }

    // White space and comments before the closing tag are skipped. Names are compared exactly,
    // including case.
    bool expectClosing(const std::string& name) {
        skipMisc();
        Tag tag;
        if (!readTag(tag)) {
            return false;
        }
        if (!tag.closing || tag.name != name) {
            return fail("</" + name + "> expected, found <" + (tag.closing ? "/" : "") + tag.name +
                        ">");
        }
        return true;
    }

    // Character data up to the next '<', with entities decoded.
    bool readText(std::string& out) {
        // Stops at the '<' without consuming it, leaving the tag to expectClosing. White space is
        // kept as written, since it may belong to a string. Text that continues after a comment is
        // refused, because expectClosing then finds a character where it needs '<'.
        std::size_t end = m_xml.find('<', m_pos);
        if (end == std::string_view::npos) {
            return fail("unexpected end of document");
        }
        std::string_view raw = m_xml.substr(m_pos, end - m_pos);
        out.clear();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            // The search stays within this run of text, so a bare '&' with no ';' before the next
            // '<' is an error, not a literal character.
            std::size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos) {
                return fail("unterminated entity");
            }
            std::string_view name = raw.substr(i + 1, semi - i - 1);
            if (name == "amp") {
                out += '&';
            } else if (name == "lt") {
                out += '<';
            } else if (name == "gt") {
                out += '>';
            } else if (name == "quot") {
                out += '"';
            } else if (name == "apos") {
                out += '\'';
            } else if (name.size() > 1 && name[0] == '#') {
                // For "&#x41;" the name is "#x41", the digits are "41" and base 16 gives 65, the
                // letter A; "&#65;" gives the same in base 10.
                bool hex = name[1] == 'x' || name[1] == 'X';
                std::string_view digits = name.substr(hex ? 2 : 1);
                unsigned int code = 0;
                auto [p, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                  code, hex ? 16 : 10);
                // from_chars stops at the first character that is no digit, so the end must be
                // checked too: "&#12z;" would otherwise pass as 12. 0x10FFFF is the last Unicode
                // code point.
                if (error != std::errc() || p != digits.data() + digits.size() || code > 0x10FFFF) {
                    return fail("bad character reference");
                }
                appendUtf8(out, code);
            } else {
                return fail("unknown entity &" + std::string(name) + ";");
            }
            // Continue at the ';', which the loop's own increment then steps over.
            i = semi;
        }
        m_pos = end;
        return true;
    }

    // The text of a simple element whose opening tag was read: "<tag>text</tag>".
    bool readElementText(const Tag& tag, std::string& out) {
        out.clear();
        // <string/> has no text and no closing tag to look for, so it reads as an empty string.
        if (tag.selfClosing) {
            return true;
        }
        if (!readText(out)) {
            return false;
        }
        return expectClosing(tag.name);
    }

    // Reads one whole element, closing tag included, and picks the kind of value by the tag's
    // name. `value` is assigned only once the element has been read successfully.
    bool readValue(PlistValue& value, int depth) {
        if (depth > MAX_DEPTH) {
            return fail("nesting too deep");
        }
        skipMisc();
        Tag tag;
        if (!readTag(tag)) {
            return false;
        }
        if (tag.closing) {
            return fail("a value expected, found </" + tag.name + ">");
        }
        const std::string& name = tag.name;
        if (name == "dict") {
            return readDict(tag, value, depth);
        }
        if (name == "array") {
            return readArray(tag, value, depth);
        }
        if (name == "true" || name == "false") {
            // Both <true/> and <true></true> are accepted, but no text may stand between the tags.
            if (!tag.selfClosing && !expectClosing(name)) {
                return false;
            }
            value = PlistValue::makeBoolean(name == "true");
            return true;
        }
        std::string text;
        if (name == "string" || name == "date" || name == "data") {
            if (!readElementText(tag, text)) {
                return false;
            }
            value = PlistValue::makeString(std::move(text));
            return true;
        }
        if (name == "integer" || name == "real") {
            if (!readElementText(tag, text)) {
                return false;
            }
            double number = 0;
            // Checks the text for both kinds. For an <integer> the double serves only as the
            // second choice, as it cannot hold every 64-bit integer.
            if (!parsePlistNumber(text, number)) {
                return fail("<" + name + "> holds no number: \"" + text + "\"");
            }
            if (name == "integer") {
                std::int64_t integer = 0;
                // from_chars does not skip leading blanks, and trailing ones would fail the check
                // that the whole text was used.
                std::string_view digits = text;
                while (!digits.empty() && isSpace(digits.front())) {
                    digits.remove_prefix(1);
                }
                while (!digits.empty() && isSpace(digits.back())) {
                    digits.remove_suffix(1);
                }
                auto [p, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), integer);
                // A plain integer is taken exactly: 9007199254740993 stays as it is, while a
                // double would round it to 9007199254740992. "1e3" stops at the 'e' and "+5" at
                // the sign, so both go on to the double below and give 1000 and 5.
                if (error == std::errc() && p == digits.data() + digits.size()) {
                    value = PlistValue::makeInteger(integer);
                } else if (number >= -kInt64Bound && number < kInt64Bound) {
                    // Writers put "1e3" or "2.0" in an <integer>; the whole part is meant.
                    value = PlistValue::makeInteger(static_cast<std::int64_t>(number));
                } else {
                    return fail("<integer> out of the 64-bit range: \"" + text + "\"");
                }
            } else {
                value = PlistValue::makeReal(number);
            }
            return true;
        }
        return fail("unknown element <" + name + ">");
    }

    // The opening tag has already been read by readValue. Keys and values must alternate; a
    // </dict> straight after a key fails, because readValue accepts no closing tag.
    bool readDict(const Tag& open, PlistValue& value, int depth) {
        std::vector<PlistEntry> entries;
        if (!open.selfClosing) {
            for (;;) {
                skipMisc();
                Tag tag;
                if (!readTag(tag)) {
                    return false;
                }
                if (tag.closing && tag.name == "dict") {
                    break;
                }
                if (tag.closing || tag.name != "key") {
                    return fail("<key> expected inside <dict>, found <" +
                                std::string(tag.closing ? "/" : "") + tag.name + ">");
                }
                PlistEntry entry;
                // The key must be read before its value, and && keeps that order. The value lies
                // one level deeper, which is what makes the depth limit work.
                if (!readElementText(tag, entry.key) || !readValue(entry.value, depth + 1)) {
                    return false;
                }
                entries.push_back(std::move(entry));
            }
        }
        // Entries are passed in document order, which makeDict needs to let the later of two equal
        // keys win.
        value = PlistValue::makeDict(std::move(entries));
        return true;
    }

    bool readArray(const Tag& open, PlistValue& value, int depth) {
        std::vector<PlistValue> items;
        if (!open.selfClosing) {
            for (;;) {
                skipMisc();
                // Only peeks, because readValue has to read an item's opening tag itself. Any
                // closing tag ends the list here, and expectClosing then insists that it is
                // </array>.
                if (startsWith("</")) {
                    if (!expectClosing("array")) {
                        return false;
                    }
                    break;
                }
                PlistValue item;
                if (!readValue(item, depth + 1)) {
                    return false;
                }
                items.push_back(std::move(item));
            }
        }
        value = PlistValue::makeArray(std::move(items));
        return true;
    }

    // A view, not a copy: the caller's text must stay alive while the reader runs.
    std::string_view m_xml;
    std::size_t m_pos = 0;
    // Empty until the first failure; holds the line number and the reason.
    std::string m_error;
};

} // namespace

PlistResult parsePlist(std::string_view xml) {
    return PlistReader(xml).run();
}

// Failures come back as an empty value with an error text. Errors from finding or reading the file
// carry no line number, unlike those of the parser.
PlistResult readPlistFile(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    std::string content;
    if (path.empty()) {
        return {PlistValue(), "file not found"};
    }
    const fs_util::ReadError error =
        fs_util::readFileAtMost(path, file_limits::kPlistBytes, content);
    // Handled apart from the other read errors so that the message can name the limit.
    if (error == fs_util::ReadError::TooLarge) {
        return {PlistValue(), "larger than " + std::to_string(file_limits::kPlistBytes) +
                                  " bytes; refused unread"};
    }
    if (error != fs_util::ReadError::None) {
        return {PlistValue(), fs_util::describe(error)};
    }
    // `content` may go away on return, since the values and keys hold their text in strings of
    // their own.
    return parsePlist(content);
}

} // namespace engine
