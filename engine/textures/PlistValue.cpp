/*
 * Builds the typed values of a property list, converts them leniently on request and parses the
 * number and geometry strings found in them. The make functions set the type together with the
 * fields that the conversions read later, so a value needs no further setup. Numbers are stored
 * both as an integer and as a real, while strings are parsed anew at each conversion through
 * parsePlistNumber. Dictionaries are sorted once when built, and find and the keyed shorthands
 * depend on that order.
 */
#include "engine/textures/Plist.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// A real as a 64-bit integer: toward zero, saturated at the ends of the range, 0 for NaN.
std::int64_t saturatedInteger(double number) {
    // Converting a double outside the integer's range is undefined behaviour in C++, so NaN and
    // both ends are dealt with before the cast.
    constexpr double bound = 9223372036854775808.0; // 2^63
    if (std::isnan(number)) {
        return 0;
    }
    // Uses >= because 2^63 itself is one past INT64_MAX. The lower test uses < because -2^63 is
    // exactly INT64_MIN and may be cast.
    if (number >= bound) {
        return INT64_MAX;
    }
    if (number < -bound) {
        return INT64_MIN;
    }
    return static_cast<std::int64_t>(number);
}

} // namespace

// `out` is written only on success, so a caller's earlier value survives a malformed text.
bool parsePlistNumber(std::string_view text, double& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars accepts a leading '-' but no '+'.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    double number = 0;
    // Independent of the locale: the decimal separator is always a point. Parsing stops at the
    // first character that does not fit, so "12px" ends after 12 and is refused by the end check.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "nan" and "inf" are no decimal numbers; nothing a sheet or effect holds means them.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return false;
    }
    out = number;
    return true;
}

// -- values

PlistValue PlistValue::makeString(std::string text) {
    PlistValue value;
    value.m_type = Type::STRING;
    value.m_text = std::move(text);
    return value;
}

// Both forms are stored because asReal and asBool read m_real. Above 2^53 the real may be rounded,
// while m_integer stays exact.
PlistValue PlistValue::makeInteger(std::int64_t number) {
    PlistValue value;
    value.m_type = Type::INTEGER;
    value.m_integer = number;
    value.m_real = static_cast<double>(number);
    return value;
}

// The integer form is fixed here for asInteger: 2.9 is stored with 2, and 1e30 with INT64_MAX.
PlistValue PlistValue::makeReal(double number) {
    PlistValue value;
    value.m_type = Type::REAL;
    value.m_real = number;
    value.m_integer = saturatedInteger(number);
    return value;
}

PlistValue PlistValue::makeBoolean(bool flag) {
    PlistValue value;
    value.m_type = Type::BOOLEAN;
    value.m_boolean = flag;
    return value;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> items) {
    PlistValue value;
    value.m_type = Type::ARRAY;
    value.m_items = std::move(items);
    return value;
}

PlistValue PlistValue::makeDict(std::vector<PlistEntry> entries) {
    PlistValue value;
    value.m_type = Type::DICT;
    // Stable sort, then keep the last of equal keys.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PlistEntry& l, const PlistEntry& r) { return l.key < r.key; });
    // Equal keys are neighbours after the sort, so comparing with the last kept entry is enough.
    // The entries b=1, a=2, b=3 become a=2, b=3.
    for (auto& entry : entries) {
        if (!value.m_entries.empty() && value.m_entries.back().key == entry.key) {
            value.m_entries.back() = std::move(entry);
        } else {
            value.m_entries.push_back(std::move(entry));
        }
    }
    return value;
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (m_type) {
    case Type::STRING:
        return m_text;
    case Type::INTEGER:
        return std::to_string(m_integer);
    case Type::REAL: {
        char buffer[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double. It adds no terminating null, so the string is built from the range up to `end`.
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, m_real);
        return error == std::errc() ? std::string(buffer, end) : fallback;
    }
    case Type::BOOLEAN:
        return m_boolean ? "true" : "false";
    default:
        return fallback;
    }
}

double PlistValue::asReal(double fallback) const {
    switch (m_type) {
    case Type::INTEGER:
    case Type::REAL:
        return m_real;
    case Type::BOOLEAN:
        return m_boolean ? 1 : 0;
    case Type::STRING: {
        double number = 0;
        return parsePlistNumber(m_text, number) ? number : fallback;
    }
    default:
        return fallback;
    }
}

std::int64_t PlistValue::asInteger(std::int64_t fallback) const {
    if (m_type == Type::INTEGER) {
        return m_integer;
    }
    if (m_type == Type::REAL) {
        return m_integer;
    }
    // Strings that hold a number; anything else keeps the fallback exactly.
    double number = 0;
    // Strings go through a double: "2.9" gives 2, "1e30" saturates at INT64_MAX, and whole numbers
    // above 2^53 may be rounded.
    if (m_type == Type::STRING && parsePlistNumber(m_text, number)) {
        return saturatedInteger(number);
    }
    if (m_type == Type::BOOLEAN) {
        return m_boolean ? 1 : 0;
    }
    return fallback;
}

bool PlistValue::asBool(bool fallback) const {
    switch (m_type) {
    case Type::BOOLEAN:
        return m_boolean;
    case Type::INTEGER:
    case Type::REAL:
        // m_real is set for integers as well. Testing it rather than m_integer makes 0.5 true.
        return m_real != 0;
    case Type::STRING:
        // Matches exactly, with no trimming and no other case: "True" or "2" gives the fallback.
        if (m_text == "true" || m_text == "YES" || m_text == "1") {
            return true;
        }
        if (m_text == "false" || m_text == "NO" || m_text == "0") {
            return false;
        }
        return fallback;
    default:
        return fallback;
    }
}

const PlistValue* PlistValue::find(std::string_view key) const {
    if (m_type != Type::DICT) {
        return nullptr;
    }
    // A binary search, valid because makeDict leaves the entries sorted and without duplicates.
    // The pointer returned leads into this value, so it must not be used after the value is
    // changed or destroyed.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                               [](const PlistEntry& entry, std::string_view k) {
                                   return std::string_view(entry.key) < k;
                               });
    return it != m_entries.end() && it->key == key ? &it->value : nullptr;
}

// The fallback serves twice: when the key is absent and when its value is an array or a
// dictionary, which have no string form.
std::string PlistValue::stringFor(std::string_view key, const std::string& fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asString(fallback) : fallback;
}

double PlistValue::realFor(std::string_view key, double fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asReal(fallback) : fallback;
}

std::int64_t PlistValue::integerFor(std::string_view key, std::int64_t fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asInteger(fallback) : fallback;
}

bool PlistValue::boolFor(std::string_view key, bool fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asBool(fallback) : fallback;
}

// Empty for anything but a dictionary, since only makeDict fills the list.
const std::vector<PlistEntry>& PlistValue::entries() const {
    return m_entries;
}

// -- geometry strings

namespace {

// Reads the numbers of a brace expression in order, ignoring braces and spaces.
bool readNumbers(std::string_view text, double* out, int count) {
    // "{{1,2},{3,4}}" gives 1, 2, 3, 4. Only the balance of the braces and the count of numbers
    // are checked, so "1,2" reads the same as "{1,2}".
    int found = 0;
    std::size_t i = 0;
    int depth = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '{') {
            ++depth;
            ++i;
        } else if (c == '}') {
            if (--depth < 0) {
                return false;
            }
            ++i;
        } else if (c == ',' || c == ' ' || c == '\t') {
            ++i;
        } else {
            // '{' does not end a number, so "1{2" is passed on whole and refused by
            // parsePlistNumber.
            std::size_t end = text.find_first_of(",} \t", i);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            // The count is tested first, so a surplus number is refused before out[found] would go
            // past the caller's array.
            if (found == count || !parsePlistNumber(text.substr(i, end - i), out[found])) {
                return false;
            }
            ++found;
            i = end;
        }
    }
    // Too few numbers or a brace left open also fail. `out` may be partly filled by then, so
    // callers use it only on true.
    return found == count && depth == 0;
}

} // namespace

bool parsePlistPoint(std::string_view text, Vec2& out) {
    double n[2];
    if (!readNumbers(text, n, 2)) {
        return false;
    }
    out = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
    return true;
}

bool parsePlistSize(std::string_view text, Size& out) {
    double n[2];
    if (!readNumbers(text, n, 2)) {
        return false;
    }
    out = Size(static_cast<float>(n[0]), static_cast<float>(n[1]));
    return true;
}

bool parsePlistRect(std::string_view text, Rect& out) {
    double n[4];
    if (!readNumbers(text, n, 4)) {
        return false;
    }
    // The four numbers are passed in the order of the text: "{{1,2},{30,40}}" gives Rect(1, 2, 30,
    // 40).
    out = Rect(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
               static_cast<float>(n[3]));
    return true;
}

} // namespace engine
