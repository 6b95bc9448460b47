/*
 * Checks how service keys are loaded from a JSON file and from the environment. The fixture points
 * M3_SERVICES_FILE into a temporary folder, clears the key variables and gathers the log lines.
 * Each test prepares its sources, calls load() and looks at the returned keys, and two of them
 * also check the log.
 */
#include "Classes/NativeBridge/TQServiceKeys.h"

#include "engine/base/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

class TQServiceKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("M3_SERVICES_FILE", m_dir.file("services.json").c_str(), 1);
        // Values left in the environment of whoever runs the tests would win over the file and
        // change the results.
        for (const char* name : {"M3_ADMOB_BANNER", "M3_ADMOB_FULLSCREEN", "M3_FLURRY_KEY",
                                 "M3_STORE_PUBLIC_KEY", "M3_SHARE_APP_KEY"}) {
            unsetenv(name);
        }
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink({});
        unsetenv("M3_SERVICES_FILE");
        unsetenv("M3_FLURRY_KEY");
    }

    testing_support::TempDir m_dir;
    std::vector<std::string> m_log;
};

TEST_F(TQServiceKeysTest, EnvironmentWinsOverTheFileAndValuesAreNeverLogged) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // load() reads it.
    std::ofstream(m_dir.file("services.json"))
        << R"({"admob_banner": "ca-app-pub-1/banner", "flurry_key": "FILEKEY0123456789ABC",)"
           R"( "public_key": "MIIBfile", "share_app_key": "0123456789ab"})";
    setenv("M3_FLURRY_KEY", "ENVKEY0123456789ABCD", 1);
    TQServiceKeys keys = TQServiceKeys::load();

    EXPECT_EQ(keys.analytics(), (TQServiceKeys::Params{{"flurry_key", "ENVKEY0123456789ABCD"}}));
    EXPECT_EQ(keys.advertising(), (TQServiceKeys::Params{{"admob_banner", "ca-app-pub-1/banner"},
                                                         {"admob_fullscreen", ""}}));
    EXPECT_EQ(keys.store(), (TQServiceKeys::Params{{"public_key", "MIIBfile"}}));
    EXPECT_EQ(keys.sharingAppKey(), "0123456789ab");
    // Only the missing one is named.
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], "[Services] admob_fullscreen is not set");
}

TEST_F(TQServiceKeysTest, MissingOrBrokenFileGivesEmptyKeys) {
    // The empty text stands for a missing file and must come first, since later rounds leave a
    // file behind. The other two are valid JSON of the wrong shape: an array, and a number in
    // place of a string.
    for (const char* content : {"", "[1, 2]", "{\"flurry_key\": 12}"}) {
        if (*content) {
            std::ofstream(m_dir.file("services.json")) << content;
        }
        TQServiceKeys keys = TQServiceKeys::load();
        EXPECT_EQ(keys.value("flurry_key"), "") << content;
        // at() throws for a missing entry, so the entry must exist with an empty value.
        EXPECT_EQ(keys.store().at("public_key"), "");
    }
}

TEST_F(TQServiceKeysTest, KeyHoldingANulIsRefused) {
    setenv("M3_SERVICES_FILE",
           (std::string(M3_TEST_DATA_DIR) + "/hostile/services-nul-key.json").c_str(), 1);
    TQServiceKeys keys = TQServiceKeys::load();
    // Only the refused key turns empty; another key from the same file is still read.
    EXPECT_EQ(keys.store().at("public_key"), "");
    EXPECT_EQ(keys.analytics().at("flurry_key"), "FLURRY0123456789ABCD");
    EXPECT_NE(std::find(m_log.begin(), m_log.end(),
                        "[Services] public_key in services.json holds a NUL; it is ignored"),
              m_log.end());
    for (const std::string& line : m_log) {
        EXPECT_EQ(line.find("MIIB"), std::string::npos) << line;
    }
}

} // namespace
