/*
 * Runs programs to completion for the desktop tests and keeps one Xvfb server that they can share.
 * A run goes through runProcess, which merges the caller's changes into the test's environment,
 * forks, sends the child's output to temporary files and polls until it ends or its time is up.
 * Tests that need a screen get DISPLAY from sharedDisplayEnvironment, whose first call starts the
 * server through sharedDisplay. Later calls reuse that server or its recorded failure, and an exit
 * handler stops it.
 */
#include "tests/desktop/ProcessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace desktop_tests {

namespace {

// A file that cannot be opened reads as an empty string, so a missing output file looks the same
// as a program that printed nothing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// mkstemp creates the untagged file, which reserves a unique name; the tagged path is only a
// string until a child opens it. Both names therefore need removing after a run.
std::string tempName(const char* tag) {
    char name[] = "/tmp/m3-desktop-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) {
        close(fd);
    }
    return std::string(name) + tag;
}

} // namespace

std::vector<std::string>
environmentWith(const std::map<std::string, std::optional<std::string>>& env) {
    std::map<std::string, std::string> variables;
    // Entries split at the first "=", so "A=b=c" gives the name "A" and the value "b=c"; an entry
    // without "=" is dropped.
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            variables[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    for (const auto& [name, value] : env) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : variables) {
        envStrings.push_back(name + "=" + value);
    }
    return envStrings;
}

ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& env,
                         double timeoutSeconds) {
    ProcessResult result;
    std::string outPath = tempName(".out"), errPath = tempName(".err");

    // The strings must outlive the pointer arrays built from them, and they are prepared before
    // the fork so that the child has little left to do but open, redirect and exec.
    std::vector<std::string> envStrings = environmentWith(env);
    std::vector<char*> envp, args;
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (std::string& s : argCopy) {
        args.push_back(s.data());
    }
    args.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // Output goes to files rather than pipes, so a child that prints a lot never blocks on a
        // full pipe while the parent only polls for its end.
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // execve does not search PATH, so the first argument has to be a path. If it fails, 127
        // becomes the exit code, and _exit skips the exit handlers inherited from the test
        // process.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) {
        return result;
    }
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The output written before the kill is still read below, so a timed-out run can be
        // diagnosed. The blocking waitpid reaps the child.
        if (elapsed > timeoutSeconds) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal keeps exitCode at -1 with timedOut false, which tells a crash from
    // a timeout.
    if (!result.timedOut && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    // Cutting the four characters of ".out" or ".err" gives back the name mkstemp created:
    // "/tmp/m3-desktop-Ab12Cd.out" becomes "/tmp/m3-desktop-Ab12Cd".
    std::remove(outPath.substr(0, outPath.size() - 4).c_str());
    std::remove(errPath.substr(0, errPath.size() - 4).c_str());
    return result;
}

XvfbServer::~XvfbServer() {
    stop();
}

bool XvfbServer::start(const std::string& screen, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return false;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        // -displayfd: the server picks a free display and writes its number to the pipe.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its copy of the write end; otherwise read would never report end of
    // file when the server dies before writing its number.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error = "fork failed";
        return false;
    }
    // Set before the wait for the number, so that stop() can end the server when start fails.
    m_pid = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each poll waits at most 100 ms, so the 15-second deadline is checked even while the
        // server is silent. The digits arrive up to a newline: "99\n" becomes ":99".
        if (poll(&p, 1, 100) > 0) {
            char c;
            ssize_t n = read(fds[0], &c, 1);
            if (n <= 0 || c == '\n') {
                break;
            }
            number += c;
        }
    }
    close(fds[0]);
    if (number.empty()) {
        error = "Xvfb did not start (is the xvfb package installed?)";
        stop();
        return false;
    }
    m_display = ":" + number;
    return true;
}

void XvfbServer::stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        // Up to 200 waits of 10 ms give the server about two seconds to end after SIGTERM. If the
        // loop has already reaped it, the waitpid below returns -1 rather than 0 and SIGKILL is
        // not sent.
        for (int i = 0; i < 200 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        // Makes a second stop() harmless, for example the destructor after an explicit call.
        m_pid = -1;
    }
    m_display.clear();
}

const std::string& sharedDisplay(std::string* error) {
    static XvfbServer* server = nullptr;
    static std::string startError;
    if (!server) {
        // The server is never deleted, so the returned reference stays valid for the whole
        // process; the exit handler ends the Xvfb child instead. A failed start is not tried
        // again, and each later call reports the same startError.
        server = new XvfbServer();
        if (!server->start("1280x1600x24", startError)) {
            // Keep the empty display; callers fail with the reason.
        }
        std::atexit([] { server->stop(); });
    }
    if (error) {
        *error = startError;
    }
    return server->display();
}

std::map<std::string, std::optional<std::string>>
sharedDisplayEnvironment(const std::string& dataHome) {
    std::string why;
    const std::string& display = sharedDisplay(&why);
    // A non-fatal check: the test is marked failed but goes on with an empty DISPLAY.
    EXPECT_FALSE(display.empty()) << why;
    return {{"DISPLAY", display},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_DATA_HOME", dataHome}};
}

} // namespace desktop_tests
