/*
 * Forwards each file operation to the POSIX or C library call of the same kind, handing back its
 * result untouched, so -1 means failure with the cause in errno. Callers reach the operations
 * through fileOps(), which picks the installed object or else the system one on every call.
 */
#include "engine/storage/FileOps.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::store_file {

int FileOps::open(const std::string& path, int flags, int mode) {
    return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}

ssize_t FileOps::read(int fd, void* data, std::size_t size) {
    return ::read(fd, data, size);
}

ssize_t FileOps::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileOps::fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::close(int fd) {
    return ::close(fd);
}

int FileOps::rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str());
}

int FileOps::link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int FileOps::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int FileOps::mkdir(const std::string& path, int mode) {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode));
}

bool FileOps::exists(const std::string& path) {
    // Links are followed, so a symbolic link whose target is gone counts as absent.
    return ::access(path.c_str(), F_OK) == 0;
}

namespace {
FileOps& systemOps() {
    static FileOps ops;
    return ops;
}
FileOps* g_installed = nullptr;
} // namespace

// The reference goes stale once setFileOps() switches objects, so fetch it anew instead of keeping
// it.
FileOps& fileOps() {
    return g_installed ? *g_installed : systemOps();
}

void setFileOps(FileOps* ops) {
    g_installed = ops;
}

} // namespace engine::store_file
