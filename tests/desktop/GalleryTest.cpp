// The art gallery lists every frame and picture of the built assets (headless renderer).

#include "desktop/GalleryScene.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Plist.h"
#include "engine/textures/SpriteFrameCache.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// Every frame name of every sprite sheet, read straight from the files.
std::set<std::string> framesOnDisk(const std::string& root) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        engine::PlistResult read = engine::readPlistFile(entry.path().string());
        const engine::PlistValue* frames = read.ok() ? read.value.find("frames") : nullptr;
        if (frames && frames->isDict()) {
            for (const engine::PlistEntry& e : frames->entries()) {
                names.insert(e.key);
            }
        }
    }
    return names;
}

} // namespace

class GalleryTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        m_previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(M3_ASSET_DIR);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setResourceRoot(m_previousRoot);
        SceneFixture::TearDown();
    }
    std::string m_previousRoot;
};

TEST_F(GalleryTest, ShowsEverySheetFrameAndNoSheetTextureAsAPicture) {
    desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
    ASSERT_NE(gallery, nullptr);
    std::set<std::string> shownFrames, shownPictures;
    for (const desktop::GallerySection& section : gallery->getSections()) {
        for (const desktop::GalleryItem& item : section.items) {
            if (!item.frameName.empty()) {
                shownFrames.insert(item.frameName);
            } else {
                shownPictures.insert(item.picture);
            }
        }
    }
    std::set<std::string> expected = framesOnDisk(M3_ASSET_DIR);
    ASSERT_FALSE(expected.empty()) << "no sprite sheets in " << M3_ASSET_DIR;
    EXPECT_EQ(shownFrames, expected);
    EXPECT_FALSE(shownPictures.empty());
    EXPECT_EQ(shownPictures.count("plist/Gems.png"), 0u);
    EXPECT_EQ(gallery->getPictureNodes().size(), gallery->getItemCount());
    // Each item got a real picture.
    for (engine::Node* node : gallery->getPictureNodes()) {
        EXPECT_NE(dynamic_cast<engine::Sprite*>(node), nullptr);
    }
}

TEST_F(GalleryTest, PicturesFitTheirCellsAndScrollingStopsAtTheEnds) {
    desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
    ASSERT_NE(gallery, nullptr);
    for (engine::Node* node : gallery->getPictureNodes()) {
        engine::Rect box = node->getBoundingBox();
        EXPECT_LE(box.size.width, desktop::GalleryScene::CELL_WIDTH) << node->getName();
        EXPECT_LE(box.size.height, desktop::GalleryScene::CELL_HEIGHT);
    }
    ASSERT_GT(gallery->getMaxScroll(), 0);
    gallery->scrollBy(-500);
    EXPECT_EQ(gallery->getScroll(), 0);
    gallery->scrollBy(1e9f);
    EXPECT_EQ(gallery->getScroll(), gallery->getMaxScroll());
}

TEST(GalleryOrder, NumbersSortByValue) {
    EXPECT_TRUE(desktop::naturalLess("gem_2.png", "gem_10.png"));
    EXPECT_FALSE(desktop::naturalLess("gem_10.png", "gem_2.png"));
    EXPECT_TRUE(desktop::naturalLess("a", "b"));
    EXPECT_TRUE(desktop::naturalLess("map", "map1"));
    EXPECT_FALSE(desktop::naturalLess("x7", "x7"));
}
