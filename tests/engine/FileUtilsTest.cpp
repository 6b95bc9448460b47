/*
 * Checks how file names resolve against a resource root and an ordered list of search paths.
 * FileUtils is a shared singleton, so the fixture copies its whole state, points it at a temporary
 * folder, and puts the copy back afterwards.
 */
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next lookup.
    std::ofstream(path) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = *engine::FileUtils::getInstance();
        files()->setResourceRoot(m_dir.path());
        files()->setSearchPaths({});
    }
    void TearDown() override { *engine::FileUtils::getInstance() = m_saved; }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    testing_support::TempDir m_dir;
    engine::FileUtils m_saved;
};

TEST_F(FileUtilsTest, EarlierSearchPathsWinAndRootComesFirst) {
    writeFile(m_dir.file("a/x.txt"), "from a");
    writeFile(m_dir.file("b/x.txt"), "from b");
    writeFile(m_dir.file("b/y.txt"), "only b");
    files()->addSearchPath("a");
    files()->addSearchPath("b");
    // Adding a path again neither lengthens the list nor moves it.
    files()->addSearchPath("a");
    EXPECT_EQ(files()->getSearchPaths().size(), 2u);
    EXPECT_EQ(files()->getStringFromFile("x.txt"), "from a");
    EXPECT_EQ(files()->getStringFromFile("y.txt"), "only b");

    // x.txt has already resolved to a/x.txt; that earlier result must not stick.
    writeFile(m_dir.file("x.txt"), "from root");
    EXPECT_EQ(files()->getStringFromFile("x.txt"), "from root");
}

TEST_F(FileUtilsTest, MissingAndEscapingNamesResolveToNothing) {
    writeFile(m_dir.file("inside.txt"), "x");
    files()->addSearchPath("sub");
    EXPECT_EQ(files()->fullPathForFilename("absent.txt"), "");
    EXPECT_FALSE(files()->isFileExist(""));
    // Collapsed, this name means inside.txt, which exists, yet it resolves to nothing.
    EXPECT_EQ(files()->fullPathForFilename("sub/../inside.txt"), "");
    EXPECT_TRUE(files()->getDataFromFile("absent.txt").empty());
    EXPECT_TRUE(files()->isFileExist("inside.txt"));
}

} // namespace
