#include "engine/storage/StoreFile.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine::store_file {

namespace {

using Step = KeyValueStore::FlushStep;

std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies `from` to `to` (through a temporary name, synced) for file systems without hard links.
bool copyFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    const std::string temp = to + ".new";
    int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeAll(out, buffer, static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out) == 0;
    ::close(out);
    ::close(in);
    ok = ok && std::rename(temp.c_str(), to.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

// Makes `backup` a copy of the intact main file. The main file stays in place throughout,
// so there is never a moment without a complete store file.
bool keepBackup(const Paths& paths) {
    if (::access(paths.main.c_str(), F_OK) != 0) {
        return true; // nothing to keep yet
    }
    const std::string link = paths.backup + ".link";
    ::unlink(link.c_str());
    if (::link(paths.main.c_str(), link.c_str()) == 0) {
        // Renaming the fresh link over the old backup replaces it atomically.
        if (std::rename(link.c_str(), paths.backup.c_str()) == 0) {
            return true;
        }
        ::unlink(link.c_str());
    }
    return copyFile(paths.main, paths.backup);
}

} // namespace

std::uint32_t crc32(const void* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

const char* describe(Result result) {
    switch (result) {
    case Result::Ok:
        return "ok";
    case Result::CannotCreateTemp:
        return "cannot create the temporary file";
    case Result::CannotWrite:
        return "cannot write the temporary file";
    case Result::CannotSync:
        return "cannot sync the temporary file";
    case Result::CannotRename:
        return "cannot rename the temporary file";
    }
    return "unknown";
}

Result replace(const Paths& paths, const std::string& contents, bool mainIsGood,
               const std::function<void(KeyValueStore::FlushStep)>& hook) {
    auto step = [&hook](Step s) {
        if (hook) {
            hook(s);
        }
    };

    int fd = ::open(paths.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Result::CannotCreateTemp;
    }
    step(Step::WriteStarted);
    const std::size_t half = contents.size() / 2;
    bool written = writeAll(fd, contents.data(), half);
    if (written) {
        step(Step::HalfWritten);
        written = writeAll(fd, contents.data() + half, contents.size() - half);
    }
    if (!written) {
        ::close(fd);
        ::unlink(paths.temp.c_str());
        return Result::CannotWrite;
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(paths.temp.c_str());
        return Result::CannotSync;
    }
    ::close(fd);
    step(Step::TempSynced);

    if (mainIsGood) {
        // A failed backup costs only the older copy; the new file is still written.
        keepBackup(paths);
    } else if (::access(paths.main.c_str(), F_OK) == 0) {
        // Keep a damaged file aside for support rather than destroying it.
        std::rename(paths.main.c_str(), paths.damaged.c_str());
    }
    step(Step::BackupKept);

    if (std::rename(paths.temp.c_str(), paths.main.c_str()) != 0) {
        ::unlink(paths.temp.c_str());
        return Result::CannotRename;
    }
    step(Step::Renamed);
    // The rename is done; a failed folder sync only weakens durability on power loss.
    syncDirectory(paths.directory);
    step(Step::DirectorySynced);
    return Result::Ok;
}

} // namespace engine::store_file
