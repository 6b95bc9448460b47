#include "desktop/Options.h"

#include <charconv>
#include <filesystem>

namespace desktop {

namespace {

bool parseInt(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), 64, 8192, w) ||
        !parseInt(text.substr(x + 1), 64, 8192, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Resource lookups refuse names holding "..", so the root is handed over without any.
std::string canonical(const std::string& path) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    return ec ? path : resolved.string();
}

} // namespace

std::string usage() {
    return "usage: match3 [options]\n"
           "  --data-dir DIR       keep the saved game in DIR (default: the user's data folder)\n"
           "  --seed N             seed the game's random generator with N\n"
           "  --level N            start at level N\n"
           "  --assets DIR         run from the resources in DIR (default: the build's assets)\n"
           "  --screenshot FILE    render the frames, write the window to FILE as PNG, exit\n"
           "  --frames N           frames to render before the screenshot (default 1)\n"
           "  --window WxH         window size (default 720x1280, scaled to fit the screen)\n"
           "  --software           use SDL's software renderer\n"
           "  --help               show this text\n"
           "keys: Escape or Backspace = back; the mouse is the finger\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    bool framesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                parsed.error = flag + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        long long number = 0;
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--software") {
            o.softwareRenderer = true;
        } else if (flag == "--data-dir") {
            if (!value(o.dataDir)) {
                break;
            }
        } else if (flag == "--assets") {
            if (!value(o.assetsDir)) {
                break;
            }
        } else if (flag == "--screenshot") {
            if (!value(o.screenshot)) {
                break;
            }
        } else if (flag == "--seed") {
            if (!value(text)) {
                break;
            }
            if (!parseInt(text, 0, 0xFFFFFFFFll, number)) {
                parsed.error = "--seed wants a whole number from 0 to 4294967295, not " + text;
                break;
            }
            o.seed = static_cast<std::uint32_t>(number);
        } else if (flag == "--level") {
            if (!value(text)) {
                break;
            }
            if (!parseInt(text, 1, 100000, number)) {
                parsed.error = "--level wants a level number, not " + text;
                break;
            }
            o.level = static_cast<int>(number);
        } else if (flag == "--frames") {
            if (!value(text)) {
                break;
            }
            if (!parseInt(text, 1, 1000000, number)) {
                parsed.error = "--frames wants a positive number, not " + text;
                break;
            }
            o.frames = static_cast<int>(number);
            framesGiven = true;
        } else if (flag == "--window") {
            if (!value(text)) {
                break;
            }
            if (!parseSize(text, o.windowWidth, o.windowHeight)) {
                parsed.error = "--window wants WIDTHxHEIGHT (64 to 8192 each), not " + text;
                break;
            }
        } else {
            parsed.error = "unknown option " + flag;
            break;
        }
    }
    if (parsed.ok() && framesGiven && o.screenshot.empty()) {
        parsed.error = "--frames goes with --screenshot FILE";
    }
    return parsed;
}

std::string chooseAssetDir(const std::string& requested, const std::string& besideProgram,
                           const std::string& builtIn, std::string& error) {
    if (!requested.empty()) {
        if (isDirectory(requested)) {
            return canonical(requested);
        }
        error = "asset directory not found: " + requested;
        return "";
    }
    if (isDirectory(besideProgram)) {
        return canonical(besideProgram);
    }
    if (isDirectory(builtIn)) {
        return canonical(builtIn);
    }
    error = "asset directory not found: " + (besideProgram.empty() ? builtIn : besideProgram) +
            " (build the m3_assets target, or pass --assets DIR)";
    return "";
}

} // namespace desktop
