#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop_tests {

// A program running beside the test: its standard output read line by line as it comes, its
// standard error kept in a file; killed on destruction if still running.
class LiveProcess {
public:
    LiveProcess() = default;
    ~LiveProcess();
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;

    // Starts `argv` (argv[0] a path) with the test's environment changed by `env`.
    bool start(const std::vector<std::string>& argv,
               const std::map<std::string, std::optional<std::string>>& env);
    int pid() const { return m_pid; }
    // The next whole line of standard output, waiting at most `timeoutSeconds`; nullopt on
    // time-out or when the output has ended.
    std::optional<std::string> readLine(double timeoutSeconds);
    // Sends SIGTERM and waits at most `timeoutSeconds`; the exit status, -1 when it was
    // killed by a signal or had to be killed.
    int terminate(double timeoutSeconds);
    // What the program wrote to standard error so far.
    std::string errorOutput() const;

private:
    int m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
    std::string m_errPath;
};

} // namespace desktop_tests
