#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop_tests {

struct ProcessResult {
    int exitCode = -1; // -1 when killed or not started
    bool timedOut = false;
    std::string out;
    std::string err;
    double seconds = 0;
};

// The test's environment changed by `env` (a value of nullopt removes the variable), as
// "NAME=value" entries.
std::vector<std::string>
environmentWith(const std::map<std::string, std::optional<std::string>>& env);

// Runs a program with the test's environment changed by `env` (a value of nullopt removes the
// variable), kills it after `timeoutSeconds`.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& env,
                         double timeoutSeconds);

// A private X server (Xvfb) on a display number it picks itself, stopped on destruction.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server with one screen of `screen` (e.g. "1280x1600x24"); false with `error`.
    bool start(const std::string& screen, std::string& error);
    void stop();
    // ":N" once started.
    const std::string& display() const { return m_display; }

private:
    int m_pid = -1;
    std::string m_display;
};

// One server per test process, started on first use; an empty display when it cannot start.
const std::string& sharedDisplay(std::string* error = nullptr);

// The environment of a game process on the shared display: no Wayland and no forced video
// driver, silent audio, its saved data under `dataHome`. A display that cannot start fails the
// calling test with the reason.
std::map<std::string, std::optional<std::string>>
sharedDisplayEnvironment(const std::string& dataHome);

} // namespace desktop_tests
