#include "engine/storage/StoreFile.h"

#include "engine/base/Log.h"
#include "engine/storage/FileOps.h"

#include <array>
#include <cerrno>
#include <fcntl.h>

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
        ssize_t written = fileOps().write(fd, data, size);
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

// Copies `from` to `to` (through a temporary name, synced) for file systems without hard links.
bool copyFile(const std::string& from, const std::string& to) {
    FileOps& ops = fileOps();
    int in = ops.open(from, O_RDONLY | O_CLOEXEC, 0);
    if (in < 0) {
        return false;
    }
    const std::string temp = to + ".new";
    int out = ops.open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        ops.close(in);
        return false;
    }
    bool ok = true;
    char buffer[8192];
    for (;;) {
        ssize_t got = ops.read(in, buffer, sizeof buffer);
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
    ok = ok && ops.fsync(out) == 0;
    ops.close(out);
    ops.close(in);
    ok = ok && ops.rename(temp, to) == 0;
    if (!ok) {
        ops.unlink(temp);
    }
    return ok;
}

// Makes `backup` a copy of the intact main file. The main file stays in place throughout,
// so there is never a moment without a complete store file.
bool keepBackup(const Paths& paths) {
    FileOps& ops = fileOps();
    if (!ops.exists(paths.main)) {
        return true; // nothing to keep yet
    }
    const std::string link = paths.backup + ".link";
    ops.unlink(link);
    if (ops.link(paths.main, link) == 0) {
        // Renaming the fresh link over the old backup replaces it atomically.
        if (ops.rename(link, paths.backup) == 0) {
            return true;
        }
        ops.unlink(link);
    }
    return copyFile(paths.main, paths.backup);
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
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
    case Result::CannotSyncFolder:
        return "cannot sync the data folder before the rename";
    case Result::CannotRename:
        return "cannot rename the temporary file";
    case Result::RenameNotDurable:
        return "cannot sync the data folder after the rename";
    }
    return "unknown";
}

bool syncDirectory(const std::string& directory) {
    FileOps& ops = fileOps();
    int fd = ops.open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool ok = ops.fsync(fd) == 0;
    ops.close(fd);
    return ok;
}

bool makeDurableFolder(const std::string& directory) {
    FileOps& ops = fileOps();
    if (directory.empty()) {
        return false;
    }
    if (!ops.exists(directory)) {
        const std::string parent = parentOf(directory);
        if (parent != directory && !makeDurableFolder(parent)) {
            return false;
        }
        if (ops.mkdir(directory, 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    // The folder's own name is durable only once its parent is synced.
    return syncDirectory(parentOf(directory));
}

Result replace(const Paths& paths, const std::string& contents, bool mainIsGood,
               const std::function<void(KeyValueStore::FlushStep)>& hook) {
    auto step = [&hook](Step s) {
        if (hook) {
            hook(s);
        }
    };
    FileOps& ops = fileOps();

    int fd = ops.open(paths.temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
        ops.close(fd);
        ops.unlink(paths.temp);
        return Result::CannotWrite;
    }
    if (ops.fsync(fd) != 0) {
        ops.close(fd);
        ops.unlink(paths.temp);
        return Result::CannotSync;
    }
    ops.close(fd);
    step(Step::TempSynced);

    if (mainIsGood) {
        // A failed backup costs only the older copy; the new file is still written.
        if (!keepBackup(paths)) {
            log("[KeyValueStore] cannot keep the previous copy as the backup; it stays as it was");
        }
    } else if (ops.exists(paths.main)) {
        // Keep a damaged file aside for support rather than destroying it.
        ops.rename(paths.main, paths.damaged);
    }
    // The backup's name must be durable before the main file changes, on file systems that
    // reorder name changes.
    if (!syncDirectory(paths.directory)) {
        ops.unlink(paths.temp);
        return Result::CannotSyncFolder;
    }
    step(Step::BackupKept);

    if (ops.rename(paths.temp, paths.main) != 0) {
        ops.unlink(paths.temp);
        return Result::CannotRename;
    }
    step(Step::Renamed);
    // Until the folder is synced the rename may be lost to a power cut.
    if (!syncDirectory(paths.directory)) {
        return Result::RenameNotDurable;
    }
    step(Step::DirectorySynced);
    return Result::Ok;
}

} // namespace engine::store_file
