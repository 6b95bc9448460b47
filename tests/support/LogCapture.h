#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Collects the engine's log lines while alive; the log goes back to standard error after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether one line holds both a and b.
    bool contains(const std::string& a, const std::string& b = "") const;
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

} // namespace testing_support
