#pragma once

#include <functional>
#include <string>

namespace engine {

// Writes one printf-style line to the platform log (standard error on the desktop).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where log lines go; tests install a sink to read them. An empty sink restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

} // namespace engine
