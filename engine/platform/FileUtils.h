#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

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

    // Full path of an existing resource, or "" when no search path holds it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole-file reads of a resource (or an absolute path); empty when missing or unreadable.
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
};

// Plain file-system helpers shared by the engine.
namespace fs_util {
bool isRegularFile(const std::string& path);
bool readWholeFile(const std::string& path, std::string& out);
std::string joinPath(const std::string& folder, const std::string& name);
bool createDirectories(const std::string& path);
} // namespace fs_util

} // namespace engine
