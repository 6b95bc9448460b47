#pragma once

#include "engine/storage/KeyValueStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace store_test {

using testing_support::LogCapture;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `body` in a child process and returns its wait status. The child never returns into
// the test framework.
inline int runInChild(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// A fresh store folder for each test; the store singleton is pointed at it.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { store()->setDataDirectory(m_dir.path()); }
    void TearDown() override { store()->setFlushHook(nullptr); }

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
    // Simulates the next start of the game: everything not flushed is gone.
    void restart() { store()->setDataDirectory(m_dir.path()); }
    std::string mainFile() const { return m_dir.file(engine::KeyValueStore::kFileName); }
    std::string backupFile() const { return m_dir.file(engine::KeyValueStore::kBackupName); }

    testing_support::TempDir m_dir;
};

} // namespace store_test
