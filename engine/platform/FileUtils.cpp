/*
 * Turns resource names into full paths and reads whole files under a byte limit. A read by name
 * goes through fullPathForFilename, which tries the resource root and then the search paths in
 * order, and on to fs_util::readFileAtMost, which does the bounded read; the string and data
 * getters are thin layers over that. A change of the root or the search paths takes a new
 * generation number, which tells holders of resolved names that those may be stale. The writable
 * folder plays no part in this lookup and is worked out afresh on each request.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/platform/FileLimits.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs_util {

bool isRegularFile(const std::string& path) {
    // The error_code overload turns a missing or unreachable path into false instead of an
    // exception. A symbolic link counts as what it points to.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

const char* describe(ReadError error) {
    switch (error) {
    case ReadError::None:
        return "read";
    case ReadError::NotFound:
        return "file not found";
    case ReadError::NotAFile:
        return "not a regular file";
    case ReadError::TooLarge:
        return "larger than the limit";
    case ReadError::CannotRead:
        return "file cannot be read";
    }
    return "unknown";
}

ReadError readFileAtMost(const std::string& path, std::size_t maxBytes, std::string& out) {
    // Emptied first and filled only after a complete read, so on an error the caller finds an
    // empty string, not old or partial contents.
    out.clear();
    // O_NONBLOCK lets the open of a pipe without a writer return at once, so the type check below
    // can refuse it instead of the game hanging here. O_CLOEXEC keeps the descriptor from passing
    // to a program started by exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR arises when a folder in the path is really a file, as in "a.txt/b", so it also
        // means that nothing exists there.
        return errno == ENOENT || errno == ENOTDIR ? ReadError::NotFound : ReadError::CannotRead;
    }
    struct stat info {};
    ReadError error = ReadError::None;
    // Asks about the open descriptor, not the path, so type and size belong to the very file being
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = ReadError::CannotRead;
    } else if (!S_ISREG(info.st_mode)) {
        error = ReadError::NotAFile; // a device or pipe could be endless
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = ReadError::TooLarge;
    }
    if (error == ReadError::None) {
        // The size has passed the check above, so this allocation is at most maxBytes.
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t filled = 0;
        char extra = 0;
        // A read may return less than asked. For 10 bytes, a first read of 6 leaves room for 4;
        // once filled is 10, the one-byte read into extra returns 0 and ends the loop. An empty
        // file starts with that last read.
        for (;;) {
            // One byte past the size seen: a file that grew is noticed, never read unbounded.
            char* into = filled < bytes.size() ? bytes.data() + filled : &extra;
            const std::size_t room = filled < bytes.size() ? bytes.size() - filled : 1;
            const ssize_t got = ::read(fd, into, room);
            // A signal interrupted the call before any byte arrived, so the same read is tried
            // again.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                error = ReadError::CannotRead;
                break;
            }
            if (got == 0) {
                // Drops the unused tail when the file shrank after its size was taken.
                bytes.resize(filled);
                break;
            }
            if (into == &extra) {
                // The file grew. With 100 bytes seen and a limit of 100, 101 is over it and the
                // answer is TooLarge; with a limit of 200 the growth is allowed but the buffer is
                // incomplete, hence CannotRead.
                error = bytes.size() + 1 > maxBytes ? ReadError::TooLarge : ReadError::CannotRead;
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        if (error == ReadError::None) {
            out = std::move(bytes);
        }
    }
    ::close(fd);
    return error;
}

bool readWholeFile(const std::string& path, std::string& out) {
    return readFileAtMost(path, file_limits::kAnyFileBytes, out) == ReadError::None;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // Without a folder the name stays relative to the working directory instead of becoming an
    // absolute "/name".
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
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return std::filesystem::is_directory(path, error);
}

} // namespace fs_util

namespace {
bool escapesRoot(const std::string& name) {
    std::filesystem::path path(name);
    // Compares whole path components: "a/../b" is caught, while a file called "a..b" passes.
    return std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}
} // namespace

namespace {
Singleton<FileUtils> s_instance;
} // namespace

FileUtils* FileUtils::getInstance() {
    return s_instance.get([] { return new FileUtils(); },
                          [](FileUtils* instance) { delete instance; });
}

namespace {
// Shared by every FileUtils, so a generation once handed out is never handed out again.
std::uint64_t nextSearchGeneration() {
    // The first number handed out is 1, so it differs from the 0 of a FileUtils whose paths were
    // never set.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
} // namespace

void FileUtils::setResourceRoot(const std::string& root) {
    m_resourceRoot = root;
    m_searchGeneration = nextSearchGeneration();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // A path already listed keeps its place, even when front is set, and the generation stays the
    // same because no lookup can change.
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), path) != m_searchPaths.end()) {
        return;
    }
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), path);
    } else {
        m_searchPaths.push_back(path);
    }
    m_searchGeneration = nextSearchGeneration();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
    m_searchGeneration = nextSearchGeneration();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // Comes before the branch for absolute names, so ".." is refused in those too.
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
        // With root "/res", search path "hd" and name "a.png", the candidate is "/res/hd/a.png"; a
        // search path with a leading slash is used as it stands.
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

bool FileUtils::isResourceName(const std::string& name) {
    return !name.empty() && name.front() != '/' && !escapesRoot(name);
}

fs_util::ReadError FileUtils::readResource(const std::string& name, std::size_t maxBytes,
                                           std::string& out) const {
    out.clear();
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        // Also the answer for an empty name or one holding "..", since the lookup returns "" for
        // them as well.
        return fs_util::ReadError::NotFound;
    }
    return fs_util::readFileAtMost(path, maxBytes, out);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string content;
    const fs_util::ReadError error = readResource(name, file_limits::kAnyFileBytes, content);
    if (error == fs_util::ReadError::TooLarge) {
        log("[FileUtils] %s: larger than %zu bytes; not read", name.c_str(),
            file_limits::kAnyFileBytes);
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
        // A variable that is set but empty counts as unset and falls through to the next choice.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            path = fs_util::joinPath(xdg, "match3");
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            path = fs_util::joinPath(home, ".local/share/match3");
        } else {
            path = "match3-data";
        }
    }
    // Stops at one character so that "/" itself survives; "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    // Runs on each call, so a folder deleted in the meantime is made again.
    fs_util::createDirectories(path);
    return path;
}

} // namespace engine
