#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Plain file-system helpers shared by the engine.
namespace fs_util {
bool isRegularFile(const std::string& path);

// Why a whole-file read gave nothing.
enum class ReadError { None, NotFound, NotAFile, TooLarge, CannotRead };
// "file not found", "not a regular file", "larger than the limit", "file cannot be read".
const char* describe(ReadError error);
// Reads the whole regular file at `path` when it holds at most `maxBytes`; a larger one is
// refused by its size before any byte is read (and again should it grow while being read).
ReadError readFileAtMost(const std::string& path, std::size_t maxBytes, std::string& out);
// readFileAtMost with file_limits::kAnyFileBytes; false on any error.
bool readWholeFile(const std::string& path, std::string& out);
std::string joinPath(const std::string& folder, const std::string& name);
bool createDirectories(const std::string& path);
} // namespace fs_util

// Finds and reads the game's resource files. A name is looked up in each search path in order
// (relative paths are taken below the resource root, which is searched first); the first
// existing file wins. Names holding ".." are refused, so no lookup leaves the resources.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Folder the shipped resources live in; set by the host at start-up.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    // Appends a search path; earlier entries keep priority. Duplicates are ignored.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // A number that changes whenever the resource root or the search paths change (and never
    // comes back to an earlier value except by copying a saved FileUtils back), so a cache of
    // resolved names knows when to forget them.
    std::uint64_t getSearchGeneration() const { return m_searchGeneration; }

    // Full path of an existing resource, or "" when no search path holds it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // True for a name that may be looked up as a resource: not empty, relative and without
    // "..", so the lookup stays inside the resources. Names read from data files (layouts,
    // sheets, effects, fonts) must pass this; the engine's own full paths need not.
    static bool isResourceName(const std::string& name);

    // Reads a resource (or an absolute path) of at most `maxBytes`; see fs_util::readFileAtMost.
    fs_util::ReadError readResource(const std::string& name, std::size_t maxBytes,
                                    std::string& out) const;
    // Whole-file reads of a resource (or an absolute path) of at most file_limits::kAnyFileBytes;
    // empty when missing or unreadable, and a log line naming the file when it is larger.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;

    // The user's data folder (XDG_DATA_HOME/match3, else ~/.local/share/match3) unless the
    // host sets one; created on first use. Ends without a slash.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

private:
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    std::uint64_t m_searchGeneration = 0;
};

} // namespace engine
