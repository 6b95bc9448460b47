#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes one printf-style line to the platform log (standard error on the desktop).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where log lines go; tests install a sink to read them. An empty sink restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// How much of an outside text a log line shows.
constexpr std::size_t kLogTextLimit = 200;

// Outside text (from the host, a file, a player) made fit for one log line: valid UTF-8,
// control bytes (NUL, new lines) written as \xNN, and past `limit` bytes cut off with the
// text's full length added, e.g. "abc... (1048576 bytes)".
std::string logText(std::string_view text, std::size_t limit = kLogTextLimit);

} // namespace engine
