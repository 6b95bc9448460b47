/*
 * Checks the shipped layout files against the engine's layout reader and against a hand-kept list
 * of node names. One test walks the asset folder, loads each .csb file and scans the captured log
 * for members the reader did not know. The other parses the list into a map, loads each listed
 * layout and searches its node tree for the wanted names. Both rely on the fixture, which points
 * the resource lookup at the source assets and collects log lines in m_log.
 */
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutReader.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every layout file below the shipped assets, relative to the assets folder.
std::vector<std::string> allLayouts() {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(M3_SOURCE_ASSET_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csb") {
            // The path is kept relative with forward slashes, so a file at ccs/a.csb under the
            // asset folder is returned as "ccs/a.csb" on each platform.
            found.push_back(fs::relative(entry.path(), M3_SOURCE_ASSET_DIR).generic_string());
        }
    }
    return found;
}

// The names listed beside this test, by layout file.
std::map<std::string, std::vector<std::string>> expectedNames() {
    std::map<std::string, std::vector<std::string>> names;
    // A list that cannot be opened makes the first getline fail and yields an empty map, which the
    // test reports through its empty check.
    std::ifstream in(std::string(M3_SUITE_DIR) + "/data/layout_names.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The first colon splits the line: "a.csb: ok cancel" gives the key "a.csb" with the names
        // "ok" and "cancel". The key is not trimmed, and a line with nothing after the colon adds
        // no entry.
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            ADD_FAILURE() << "data/layout_names.txt: no ':' in line: " << line;
            continue;
        }
        std::istringstream words(line.substr(colon + 1));
        std::string name;
        while (words >> name) {
            names[line.substr(0, colon)].push_back(name);
        }
    }
    return names;
}

// Searches breadth first from the root, which counts as a candidate itself. The root must not be
// null.
bool hasNode(engine::Node* root, const std::string& name) {
    std::deque<engine::Node*> queue{root};
    while (!queue.empty()) {
        engine::Node* node = queue.front();
        queue.pop_front();
        if (node->getName() == name) {
            return true;
        }
        queue.insert(queue.end(), node->getChildren().begin(), node->getChildren().end());
    }
    return false;
}

class LayoutNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        engine::FileUtils::getInstance()->setResourceRoot(M3_SOURCE_ASSET_DIR);
        engine::FileUtils::getInstance()->setSearchPaths({"ccs"});
    }
    void TearDown() override { engine::setLogSink({}); }
    std::vector<std::string> m_log;
};

TEST_F(LayoutNamesTest, EveryLayoutLoads) {
    std::vector<std::string> layouts = allLayouts();
    EXPECT_FALSE(layouts.empty());
    for (const std::string& layout : layouts) {
        // Starting each layout with an empty log ties the lines checked below to that layout
        // alone.
        m_log.clear();
        engine::Node* root = engine::ui::LayoutReader::load(layout);
        EXPECT_NE(root, nullptr) << layout << (m_log.empty() ? "" : ": " + m_log.back());
        // A layout that loads can still fail here, when the reader logged a member it did not
        // recognise.
        for (const std::string& line : m_log) {
            EXPECT_EQ(line.find("unknown member"), std::string::npos) << layout << ": " << line;
        }
    }
}

TEST_F(LayoutNamesTest, EveryNameTheCodeLooksUpExists) {
    auto names = expectedNames();
    EXPECT_FALSE(names.empty());
    for (const auto& [layout, wanted] : names) {
        engine::Node* root = engine::ui::LayoutReader::load(layout);
        if (!root) {
            ADD_FAILURE() << layout << " is listed in layout_names.txt but does not load";
            // hasNode dereferences the root, so a layout that failed to load has to be left out.
            continue;
        }
        for (const std::string& name : wanted) {
            EXPECT_TRUE(hasNode(root, name)) << layout << " has no node named " << name;
        }
    }
}

} // namespace
