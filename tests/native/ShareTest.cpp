// A share on the desktop writes the picture it would send into the data folder and names it in
// the log, so what a player would share can be looked at.
#include "Classes/NativeBridge/TQShare.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Redirects the writable path to a temporary folder and restores it afterwards. The source
// pictures live in a second folder, so a file found in m_data was put there by the share.
class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldData = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->setWritablePath(m_data.path());
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        TQShareSdk::clearSharedContent();
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setWritablePath(m_oldData);
    }
    static void share(const std::string& image) {
        TQShare::showShareMenu(nullptr, {{"title", "Level 3"}, {"image", image}}, nullptr);
    }
    std::string sent() const {
        std::ifstream in(m_data.file(TQShareSdk::kSentPictureName), std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<none>";
    }
    // Creates a source picture and returns its full path. Binary mode keeps the bytes unchanged on
    // each platform.
    std::string picture(const std::string& name, const std::string& bytes) const {
        std::string path = m_pictures.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    testing_support::TempDir m_data, m_pictures;
    std::string m_oldData;
    std::vector<std::string> m_log;
};

TEST_F(ShareTest, TheSentPictureLandsInTheDataFolderAndTheLogNamesIt) {
    // The length is given because the text holds a NUL: 1 byte for \x89, 3 for PNG, 1 for the NUL
    // and 5 for "first" make 10. Without it the string would end after 4 bytes.
    share(picture("a.png", std::string("\x89PNG\0first", 10)));
    EXPECT_EQ(sent(), std::string("\x89PNG\0first", 10));
    const std::string line =
        "[Share] sent picture written: " + m_data.file(TQShareSdk::kSentPictureName) +
        " (10 bytes)";
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), line), m_log.end()) << line;

    share(picture("b.png", "second"));
    // The 6 new bytes are shorter than the 10 before, so leftovers of the first picture would show
    // up here.
    EXPECT_EQ(sent(), "second") << "each share replaces the picture";
    EXPECT_EQ(TQShareSdk::sharedContent().size(), 2u);
}

TEST_F(ShareTest, AShareWithoutAReadablePictureWritesNothing) {
    share("");
    // An empty name and an unreadable file both write nothing but log different lines: the first
    // counts as a share without a picture, the second names the path that failed.
    share(m_pictures.file("missing.png"));
    EXPECT_EQ(sent(), "<none>");
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "[Share] the share sends no picture"),
              m_log.end());
    EXPECT_NE(
        std::find(m_log.begin(), m_log.end(),
                  "[Share] the picture to send cannot be read: " + m_pictures.file("missing.png")),
        m_log.end());
    EXPECT_EQ(TQShareSdk::sharedContent().size(), 2u) << "the menu still opens";
}

} // namespace
