#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Shared by the fuzz targets: a scratch folder for the files a reader opens, the log lines of
// one input, and the readers' promises, checked on every input (a broken one aborts, so the
// fuzzer keeps the input).
namespace fuzz {

// A fresh folder for this process (on tmpfs when there is one).
const std::string& scratch();
std::string scratchFile(const std::string& name);
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// Names and contents of every file below a folder, for "reading changes nothing" checks.
std::string folderSnapshot(const std::string& folder);

// The engine as the readers expect it: the headless director, the shipped fonts found, the
// resource root at the scratch folder. Once per process.
void setUpEngine();

// Collects log lines from construction on; the log goes quiet again after.
class LogLines {
public:
    LogLines();
    ~LogLines();
    bool contains(const std::string& text) const;
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

// Aborts with the promise that did not hold.
void require(bool holds, const char* promise);

// Releases what the readers handed to the autorelease pool.
void drainPool();

} // namespace fuzz
