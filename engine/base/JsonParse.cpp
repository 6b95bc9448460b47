/*
 * Turns JSON text into a rapidjson document while capping how deeply it may nest. Populate runs a
 * generator in which the reader sends its events through a depth-counting handler into the
 * document. A false return from the handler stops the reader. The outcome is kept in locals the
 * generator captures by reference, and is turned into the error text and return value afterwards.
 */
#include "engine/base/JsonParse.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {

namespace {

// Passes the reader's events to the document, stopping at the first container too deep.
class DepthLimit {
public:
    DepthLimit(rapidjson::Document& document, int maxDepth)
        : m_document(document), m_maxDepth(maxDepth) {}

    bool tooDeep() const { return m_tooDeep; }

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(std::int64_t i) { return m_document.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return m_document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return m_document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return m_document.Key(text, length, copy);
    }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --m_depth;
        return m_document.EndArray(elements);
    }

private:
    bool enter() {
        // Counting comes before the test, so the root is level 1: with a limit of 2, [[]] passes
        // and [[[]]] is refused at its third bracket. The false return also short-circuits the
        // caller, so the document never sees that container.
        if (++m_depth > m_maxDepth) {
            m_tooDeep = true;
            return false;
        }
        return true;
    }

    rapidjson::Document& m_document;
    int m_maxDepth;
    int m_depth = 0;
    bool m_tooDeep = false;
};

} // namespace

bool parseJson(std::string_view text, rapidjson::Document& document, std::string& error,
               int maxDepth) {
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto generate = [&](rapidjson::Document& handler) {
        rapidjson::MemoryStream stream(text.data(), text.size());
        DepthLimit limit(handler, maxDepth);
        // The iterative flag keeps the parser's state in the reader's own heap stack instead of
        // the call stack.
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, limit);
        tooDeep = limit.tooDeep();
        // On false, Populate takes no value from the generator, so the document keeps the null set
        // before the call.
        return !result.IsError();
    };
    document.SetNull();
    document.Populate(generate);
    // Tested before the general error: a refusing handler also makes the reader report a
    // termination error, whose message would hide the real reason.
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    if (result.IsError()) {
        error = std::string(rapidjson::GetParseError_En(result.Code())) + " (offset " +
                std::to_string(result.Offset()) + ")";
        document.SetNull();
        return false;
    }
    error.clear();
    return true;
}

} // namespace engine
