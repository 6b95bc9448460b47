/*
 * Gives the fuzz targets a scratch folder, file helpers, log capture and a check that aborts. The
 * folder is made on the first call of scratch(), and setUpEngine() makes that same folder the
 * resource root, so a file written through scratchFile() can be opened by its bare name. The log
 * sink is shared by the whole process: setUpEngine() silences it, a LogLines takes it over for its
 * lifetime, and its destructor silences it again.
 */
#include "tests/fuzz/support/FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fuzz {

namespace {

std::string makeScratch() {
    std::error_code error;
    // With an error_code, a system without /dev/shm gives false here instead of an exception, and
    // the ordinary temporary folder is used.
    const char* base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : nullptr;
    std::string pattern =
        (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
        "m3fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so from here on the pattern holds the real folder
    // name.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    // atexit takes a plain function, so the lambda can capture nothing and needs a static to read
    // the name from. It is built before the handler is registered, which makes the handler run
    // before it is destroyed.
    static const std::string made = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return pattern;
}

} // namespace

const std::string& scratch() {
    static const std::string folder = makeScratch();
    return folder;
}

std::string scratchFile(const std::string& name) {
    return scratch() + "/" + name;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Creates missing parent folders first, so a path such as store/ plus a file name works on the
    // first input.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void writeFile(const std::string& path, const std::string& bytes) {
    writeFile(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string folderSnapshot(const std::string& folder) {
    std::vector<std::string> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        std::string line = entry.path().string();
        if (entry.is_regular_file()) {
            line += "=" + readFile(entry.path().string());
        }
        entries.push_back(std::move(line));
    }
    // Directory iteration has no fixed order; without the sort, two snapshots of an unchanged
    // folder could differ.
    std::sort(entries.begin(), entries.end());
    std::string snapshot;
    for (const std::string& line : entries) {
        snapshot += line + '\n';
    }
    return snapshot;
}

void setUpEngine() {
    static const bool done = [] {
        engine::setLogSink([](const std::string&) {});
        engine::Director::getInstance()->reset();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(scratch());
        files->setSearchPaths({M3_FUZZ_ASSET_DIR});
        return true;
    }();
    (void)done;
}

LogLines::LogLines() {
    // The sink holds a pointer to this object, so the destructor has to replace it before m_lines
    // goes away.
    engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
}

LogLines::~LogLines() {
    engine::setLogSink([](const std::string&) {});
}

bool LogLines::contains(const std::string& text) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

void require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

void drainPool() {
    engine::AutoreleasePool::getInstance()->drain();
}

} // namespace fuzz
