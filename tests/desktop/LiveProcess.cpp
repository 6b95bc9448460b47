/*
 * Runs a child program for a test, with its standard output on a pipe and its standard error in a
 * temporary file. start() creates both and forks; readLine() then collects pipe data in a buffer
 * and hands out one line at a time, and terminate() ends the child and reaps it. A process id of
 * -1 means there is no child left to signal, and a pipe descriptor of -1 means the output has
 * ended. The error file stays until destruction, so errorOutput() also works after the child is
 * gone.
 */
#include "tests/desktop/LiveProcess.h"

#include "tests/desktop/ProcessRunner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace desktop_tests {

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

LiveProcess::~LiveProcess() {
    // terminate() resets the id after reaping, so a number the system may have reused is not
    // killed here.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) {
        close(m_out);
    }
    if (!m_errPath.empty()) {
        std::remove(m_errPath.c_str());
    }
}

bool LiveProcess::start(const std::vector<std::string>& argv,
                        const std::map<std::string, std::optional<std::string>>& env) {
    char errName[] = "/tmp/m3-live-XXXXXX";
    const int err = mkstemp(errName);
    if (err < 0) {
        return false;
    }
    m_errPath = errName;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        close(err);
        return false;
    }
    // The pointer arrays built below point into these strings, so the strings must stay unchanged
    // until execve.
    std::vector<std::string> envStrings = environmentWith(env);
    std::vector<std::string> argCopy = argv;
    std::vector<char*> envp, args;
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    for (std::string& s : argCopy) {
        args.push_back(s.data());
    }
    args.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(pipeEnds[1], 1);
        dup2(err, 2);
        close(pipeEnds[0]);
        execve(args[0], args.data(), envp.data());
        // A program that cannot be executed shows up as exit status 127, not as a failure of
        // start().
        _exit(127);
    }
    // While the parent held the write end, reading would never report the end of the output.
    close(pipeEnds[1]);
    close(err);
    m_out = pipeEnds[0];
    return m_pid > 0;
}

std::optional<std::string> LiveProcess::readLine(double timeoutSeconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (std::size_t end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        const double left = timeoutSeconds - secondsSince(start);
        if (left <= 0 || m_out < 0) {
            return std::nullopt;
        }
        pollfd ready{m_out, POLLIN, 0};
        // The added millisecond keeps a short remainder such as 0.0004 s from becoming a zero wait
        // and a busy loop.
        if (poll(&ready, 1, static_cast<int>(left * 1000) + 1) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t got = read(m_out, chunk, sizeof chunk);
        // An unfinished last line stays in the buffer and is not returned.
        if (got <= 0) {
            close(m_out);
            m_out = -1;
            return std::nullopt;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

int LiveProcess::terminate(double timeoutSeconds) {
    if (m_pid <= 0) {
        return -1;
    }
    kill(m_pid, SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
        if (secondsSince(start) > timeoutSeconds) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string LiveProcess::errorOutput() const {
    std::ifstream in(m_errPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace desktop_tests
