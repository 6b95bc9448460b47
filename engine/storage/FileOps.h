#pragma once

#include <string>
#include <sys/types.h>

namespace engine::store_file {

// The file-system calls the store makes to replace its file, behind one seam: tests record
// them (to check that every sync is made, in order) and make any one of them fail. Each call
// has the POSIX call's meaning and result; the default forwards to it.
class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int open(const std::string& path, int flags, int mode);
    virtual ssize_t read(int fd, void* data, std::size_t size);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int link(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
    virtual int mkdir(const std::string& path, int mode);
    // Whether `path` names something (access with F_OK).
    virtual bool exists(const std::string& path);
};

// The operations in use; the system's unless a test installed others.
FileOps& fileOps();
// Installs `ops` (not owned; null restores the system's).
void setFileOps(FileOps* ops);

} // namespace engine::store_file
