#pragma once

#include "engine/storage/FileOps.h"

#include <cerrno>
#include <map>
#include <string>
#include <vector>

namespace store_test {

// Records every file operation of the store as "op name [name]", with names relative to
// `root` ("." for the root itself), and fails the operations named in `failing` with EIO
// ("fsync ." every folder sync, "fsync . #2" only the second).
// Installed while alive.
class RecordingFileOps : public engine::store_file::FileOps {
public:
    explicit RecordingFileOps(std::string root) : m_root(std::move(root)) {
        engine::store_file::setFileOps(this);
    }
    ~RecordingFileOps() override { engine::store_file::setFileOps(nullptr); }
    RecordingFileOps(const RecordingFileOps&) = delete;
    RecordingFileOps& operator=(const RecordingFileOps&) = delete;

    std::vector<std::string> calls;   // every operation, in order
    std::vector<std::string> failing; // operations that fail, e.g. "fsync ."

    int open(const std::string& path, int flags, int mode) override {
        if (fails("open " + name(path))) {
            return -1;
        }
        int fd = FileOps::open(path, flags, mode);
        if (fd >= 0) {
            m_names[fd] = name(path);
        }
        return fd;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        return fails("write " + m_names[fd]) ? -1 : FileOps::write(fd, data, size);
    }
    int fsync(int fd) override { return fails("fsync " + m_names[fd]) ? -1 : FileOps::fsync(fd); }
    int close(int fd) override {
        calls.push_back("close " + m_names[fd]);
        m_names.erase(fd);
        return FileOps::close(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        return fails("rename " + name(from) + " " + name(to)) ? -1 : FileOps::rename(from, to);
    }
    int link(const std::string& from, const std::string& to) override {
        return fails("link " + name(from) + " " + name(to)) ? -1 : FileOps::link(from, to);
    }
    int unlink(const std::string& path) override {
        return fails("unlink " + name(path)) ? -1 : FileOps::unlink(path);
    }
    int mkdir(const std::string& path, int mode) override {
        return fails("mkdir " + name(path)) ? -1 : FileOps::mkdir(path, mode);
    }

    // Whether `sequence` occurs in the calls in this order (other calls may come between).
    bool madeInOrder(const std::vector<std::string>& sequence) const {
        std::size_t next = 0;
        for (const std::string& call : calls) {
            if (next < sequence.size() && call == sequence[next]) {
                ++next;
            }
        }
        return next == sequence.size();
    }
    std::size_t count(const std::string& call) const {
        std::size_t n = 0;
        for (const std::string& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

private:
    std::string name(const std::string& path) const {
        if (path == m_root) {
            return ".";
        }
        if (path.compare(0, m_root.size() + 1, m_root + "/") == 0) {
            return path.substr(m_root.size() + 1);
        }
        return path;
    }
    bool fails(const std::string& call) {
        calls.push_back(call);
        const std::string nth = call + " #" + std::to_string(count(call));
        for (const std::string& f : failing) {
            if (f == call || f == nth) {
                errno = EIO;
                return true;
            }
        }
        return false;
    }

    std::string m_root;
    std::map<int, std::string> m_names;
};

} // namespace store_test
