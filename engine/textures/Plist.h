#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlistEntry;

// One value of an XML property list: a dictionary, an array, a string, an integer, a real or a
// boolean. <date> and <data> are kept as their text. Dictionary entries are kept sorted by key.
class PlistValue {
public:
    enum class Type { NONE, DICT, ARRAY, STRING, INTEGER, REAL, BOOLEAN };

    PlistValue() = default;
    static PlistValue makeString(std::string text);
    static PlistValue makeInteger(std::int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBoolean(bool value);
    static PlistValue makeArray(std::vector<PlistValue> items);
    // Later duplicates of a key replace earlier ones.
    static PlistValue makeDict(std::vector<PlistEntry> entries);

    Type getType() const { return m_type; }
    bool isNone() const { return m_type == Type::NONE; }
    bool isDict() const { return m_type == Type::DICT; }
    bool isArray() const { return m_type == Type::ARRAY; }
    bool isNumber() const { return m_type == Type::INTEGER || m_type == Type::REAL; }

    // Conversions are lenient, as sheet writers differ: numbers read from strings, booleans
    // from numbers and from "true"/"false" strings; anything else gives the fallback.
    std::string asString(const std::string& fallback = "") const;
    double asReal(double fallback = 0) const;
    std::int64_t asInteger(std::int64_t fallback = 0) const;
    bool asBool(bool fallback = false) const;

    // Dictionary lookup; null when this is not a dictionary or the key is absent.
    const PlistValue* find(std::string_view key) const;
    // Shorthands for find(key)->asX(fallback).
    std::string stringFor(std::string_view key, const std::string& fallback = "") const;
    double realFor(std::string_view key, double fallback = 0) const;
    std::int64_t integerFor(std::string_view key, std::int64_t fallback = 0) const;
    bool boolFor(std::string_view key, bool fallback = false) const;

    const std::vector<PlistEntry>& entries() const;
    const std::vector<PlistValue>& items() const { return m_items; }

private:
    Type m_type = Type::NONE;
    std::string m_text;
    std::int64_t m_integer = 0;
    double m_real = 0;
    bool m_boolean = false;
    std::vector<PlistValue> m_items;
    std::vector<PlistEntry> m_entries;
};

struct PlistEntry {
    std::string key;
    PlistValue value;
};

// The outcome of a parse: the root value, or an error that says where and why.
struct PlistResult {
    PlistValue value;
    std::string error; // empty on success, e.g. "line 7: <key> expected inside <dict>"
    bool ok() const { return error.empty(); }
};

// Parses an XML property list (a <plist> element holding one value, or a bare value).
PlistResult parsePlist(std::string_view xml);
// Reads and parses a file (a resource name or full path); the error says "file not found" when
// no search path holds it.
PlistResult readPlistFile(const std::string& name);

// A finite decimal number with optional surrounding blanks and sign; false when there is other
// text (or "nan", "inf").
bool parsePlistNumber(std::string_view text, double& out);

// Geometry strings of sprite sheets: "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; false when malformed.
bool parsePlistPoint(std::string_view text, Vec2& out);
bool parsePlistSize(std::string_view text, Size& out);
bool parsePlistRect(std::string_view text, Rect& out);

} // namespace engine
