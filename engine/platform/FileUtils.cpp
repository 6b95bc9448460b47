#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs_util {

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

bool createDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

} // namespace fs_util

namespace {
bool escapesRoot(const std::string& name) {
    std::filesystem::path path(name);
    return std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}
} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

void FileUtils::setResourceRoot(const std::string& root) {
    m_resourceRoot = root;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), path) != m_searchPaths.end()) {
        return;
    }
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), path);
    } else {
        m_searchPaths.push_back(path);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || escapesRoot(name)) {
        return "";
    }
    if (name.front() == '/') {
        return fs_util::isRegularFile(name) ? name : "";
    }
    std::string candidate = fs_util::joinPath(m_resourceRoot, name);
    if (fs_util::isRegularFile(candidate)) {
        return candidate;
    }
    for (const std::string& searchPath : m_searchPaths) {
        std::string folder = (!searchPath.empty() && searchPath.front() == '/')
                                 ? searchPath
                                 : fs_util::joinPath(m_resourceRoot, searchPath);
        candidate = fs_util::joinPath(folder, name);
        if (fs_util::isRegularFile(candidate)) {
            return candidate;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string content;
    std::string path = fullPathForFilename(name);
    if (path.empty() || !fs_util::readWholeFile(path, content)) {
        return "";
    }
    return content;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string content = getStringFromFile(name);
    return {content.begin(), content.end()};
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = path;
}

std::string FileUtils::getWritablePath() const {
    std::string path = m_writablePath;
    if (path.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            path = fs_util::joinPath(xdg, "match3");
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            path = fs_util::joinPath(home, ".local/share/match3");
        } else {
            path = "match3-data";
        }
    }
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    fs_util::createDirectories(path);
    return path;
}

} // namespace engine
