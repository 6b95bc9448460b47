/*
 * Formats printf-style lines and hands them to the installed sink, or to standard error when there
 * is none, and makes outside text fit for one line. The sink is a single value shared by the whole
 * process.
 */
#include "engine/base/Log.h"

#include "engine/base/Utf8.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
} // namespace

void setLogSink(LogSink sink) {
    currentSink() = std::move(sink);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring the length uses up an argument list, so it runs on a copy and leaves `args` for
    // the real formatting.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    if (const LogSink& sink = currentSink()) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string logText(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t at = 0;
    // The limit is checked between characters, so none is split: at 199 of 200 bytes a four-byte
    // escape still goes in, ending at 203.
    while (at < text.size() && out.size() < limit) {
        const char32_t code = decodeUtf8(text, at);
        if (code < 0x20 || code == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
            out += escaped;
        } else {
            appendUtf8(out, code);
        }
    }
    if (at < text.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

} // namespace engine
