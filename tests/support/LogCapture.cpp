/*
 * Routes the engine's log into a list of lines and clears the sink on destruction, because the
 * sink's lambda holds a pointer to this object.
 */
#include "tests/support/LogCapture.h"

#include "engine/base/Log.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::setLogSink(nullptr);
}

bool LogCapture::contains(const std::string& a, const std::string& b) const {
    for (const std::string& line : m_lines) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace testing_support
