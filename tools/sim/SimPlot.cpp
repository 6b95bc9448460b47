/*
 * Turns a per-level report into a gnuplot script that carries its own data, then has gnuplot draw
 * it as a PNG. The script goes into a temporary file whose path is gnuplot's only argument. That
 * file must outlive the child process, so it is removed only after the wait, and the child's exit
 * status decides success.
 */
#include "tools/sim/SimPlot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sim {

namespace {

// gnuplot strings are single-quoted; a quote inside is doubled.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

} // namespace

std::string plotScript(const Report& report, const std::string& pngPath) {
    std::string script = "set terminal pngcairo size 1400,600\n"
                         "set output " +
                         quoted(pngPath) +
                         "\n"
                         "set title 'Pass rate per level (bot), with 95% intervals'\n"
                         "set xlabel 'level'\nset ylabel 'pass rate %'\n"
                         "set yrange [0:100]\nset grid\nset key top right\n"
                         "$rates << EOD\n";
    for (const auto& [level, r] : report) {
        // With 50 wins in 100 plays, level 12 gives "12 50.00 40.38 59.62": level, rate, low and
        // high bound, the last three in percent.
        const Interval band = wilson(r.wins, r.plays);
        char line[96];
        std::snprintf(line, sizeof line, "%d %.2f %.2f %.2f\n", level, 100 * r.passRate(),
                      100 * band.low, 100 * band.high);
        script += line;
    }
    // The band is plotted first so that the rate's line lies on top of it.
    script += "EOD\n"
              "plot $rates using 1:3:4 with filledcurves fc rgb '#b0c8f0' title '95% interval', "
              "$rates using 1:2 with linespoints lc rgb '#1f4fa0' pt 7 ps 0.5 title 'pass rate'\n";
    return script;
}

bool plotPassRates(const Report& report, const std::string& pngPath, std::string& error) {
    std::string scriptPath =
        (std::filesystem::temp_directory_path() / "match3-sim-plot-XXXXXX").string();
    // mkstemp replaces the X's in place, so scriptPath holds the real name from here on.
    const int fd = mkstemp(scriptPath.data());
    if (fd < 0) {
        error = "cannot write the plot script";
        return false;
    }
    close(fd);
    // The unnamed stream is flushed and closed when this statement ends, so gnuplot finds the
    // whole script.
    std::ofstream(scriptPath) << plotScript(report, pngPath);
    char program[] = "gnuplot";
    std::vector<char> script(scriptPath.begin(), scriptPath.end());
    script.push_back('\0');
    char* args[] = {program, script.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "gnuplot", nullptr, nullptr, args, environ);
    int status = 0;
    if (spawned == 0) {
        waitpid(pid, &status, 0);
    }
    std::remove(scriptPath.c_str());
    if (spawned != 0) {
        error = "gnuplot is not installed";
        return false;
    }
    // A child killed by a signal has no exit code, hence the WIFEXITED test first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "gnuplot failed";
        return false;
    }
    return true;
}

} // namespace sim
