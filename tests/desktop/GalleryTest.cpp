// The art gallery lists every frame and picture of the built assets (headless renderer).

#include "desktop/GalleryScene.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Plist.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// Every frame name of every sprite sheet, read straight from the files.
std::set<std::string> framesOnDisk(const std::string& root) {
    // A set, because two sheets may use the same frame name and the gallery's names are gathered
    // in a set as well.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        engine::PlistResult read = engine::readPlistFile(entry.path().string());
        // A property list that cannot be read, or that has no "frames" dictionary, adds nothing
        // and does not stop the walk.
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
    // The base fixture is set up first and torn down last, so the resource root is changed and put
    // back while the base fixture is still in place.
    void SetUp() override {
        SceneFixture::SetUp();
        m_previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(M3_ASSET_DIR);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setResourceRoot(m_previousRoot);
        SceneFixture::TearDown();
    }
    // Every picture built sits in a row that reaches into the view below the header.
    static void expectOnlyRowsInView(desktop::GalleryScene* gallery) {
        // The header covers the top of the scene, so the rows have only the remaining height.
        const float viewHeight =
            gallery->getContentSize().height - desktop::GalleryScene::HEADER_HEIGHT;
        // An ASSERT in a helper leaves only the helper; the calling test carries on with the
        // failure recorded. Without this check an empty gallery would pass the loop below
        // unnoticed.
        ASSERT_FALSE(gallery->getPictureNodes().empty());
        for (engine::Node* picture : gallery->getPictureNodes()) {
            // The scrolled content node is two levels above the picture, and its position shifts
            // all the rows it holds. Adding the picture's own offset gives a height in the view.
            // One cell height is allowed beyond either edge, since a row that is only partly
            // visible has to be built too.
            engine::Node* content = picture->getParent()->getParent();
            float y = content->getPositionY() + picture->getPositionY();
            EXPECT_GT(y, -desktop::GalleryScene::CELL_HEIGHT);
            EXPECT_LT(y, viewHeight + desktop::GalleryScene::CELL_HEIGHT);
        }
    }
    std::string m_previousRoot;
};

TEST_F(GalleryTest, ShowsEverySheetFrameAndNoSheetTextureAsAPicture) {
    desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
    ASSERT_NE(gallery, nullptr);
    std::set<std::string> shownFrames, shownPictures;
    for (const desktop::GallerySection& section : gallery->getSections()) {
        for (const desktop::GalleryItem& item : section.items) {
            // An item with a frame name comes from a sheet; one without is a stand-alone picture
            // known by its path.
            if (!item.frameName.empty()) {
                shownFrames.insert(item.frameName);
            } else {
                shownPictures.insert(item.picture);
            }
        }
    }
    std::set<std::string> expected = framesOnDisk(M3_ASSET_DIR);
    // If no sheets were found, two empty sets would compare equal and the test would prove
    // nothing.
    ASSERT_FALSE(expected.empty()) << "no sprite sheets in " << M3_ASSET_DIR;
    // Equality works both ways: a frame missing from the gallery fails, and so does a name that no
    // sheet contains.
    EXPECT_EQ(shownFrames, expected);
    EXPECT_FALSE(shownPictures.empty());
    EXPECT_EQ(shownPictures.count("plist/Gems.png"), 0u);
}

// Only the rows in view are built; scrolling through the whole grid a screen at a time shows
// every item once its row is in view, each with a real picture.
TEST_F(GalleryTest, BuildsTheRowsInViewAndScrollingShowsEveryItem) {
    desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
    ASSERT_NE(gallery, nullptr);
    const float viewHeight =
        gallery->getContentSize().height - desktop::GalleryScene::HEADER_HEIGHT;
    std::set<const desktop::GalleryItem*> seen;
    // Each step is half a view, so neighbouring stops overlap and no row can fall between them.
    // With a view 1000 high the targets are 0, 500, 1000 and so on. The loop has no condition of
    // its own and ends once the scroll has reached its maximum.
    for (float scroll = 0;; scroll += viewHeight * 0.5f) {
        // scrollBy takes a distance, so the target is turned into the difference from the current
        // scroll.
        gallery->scrollBy(scroll - gallery->getScroll());
        SCOPED_TRACE(gallery->getScroll());
        expectOnlyRowsInView(gallery);
        // The loop below pairs pictures and items by index, which needs lists of equal length;
        // hence an ASSERT rather than an EXPECT.
        ASSERT_EQ(gallery->getPictureNodes().size(), gallery->getShownItems().size());
        // Building every item at once would also show them all, so the number built must stay
        // below the total at each stop.
        EXPECT_LT(gallery->getShownItems().size(), gallery->getItemCount());
        for (std::size_t i = 0; i < gallery->getShownItems().size(); ++i) {
            // Items are told apart by address, so two with the same label still count as two.
            seen.insert(gallery->getShownItems()[i]);
            EXPECT_NE(dynamic_cast<engine::Sprite*>(gallery->getPictureNodes()[i]), nullptr)
                << gallery->getShownItems()[i]->label;
        }
        if (gallery->getScroll() >= gallery->getMaxScroll()) {
            break;
        }
    }
    EXPECT_EQ(seen.size(), gallery->getItemCount());
}

// A stand-alone picture is loaded while its row is in view and let go once it is scrolled away.
TEST_F(GalleryTest, PicturesScrolledAwayAreLetGo) {
    desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
    ASSERT_NE(gallery, nullptr);
    // The last item is the furthest from the top, so its row is not built at the start and its
    // texture should not be in the cache yet.
    const desktop::GalleryItem* last = &gallery->getSections().back().items.back();
    ASSERT_FALSE(last->picture.empty()) << "the folders' pictures come after the sheets";
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    EXPECT_EQ(cache->getTextureForKey(last->picture), nullptr);
    gallery->retain(); // over the frame below
    // Far more than any real range; the scroll is cut off at its maximum, which brings the last
    // row into view.
    gallery->scrollBy(1e9f);
    EXPECT_NE(cache->getTextureForKey(last->picture), nullptr);
    step(); // what the last rows were built with is let go at the frame's end
    // Back to the top, which takes the last row out of view. The texture can leave the cache only
    // when nothing holds it any more, so the frame stepped above has to come first.
    gallery->scrollBy(-1e9f);
    EXPECT_EQ(cache->getTextureForKey(last->picture), nullptr);
    gallery->release();
}

TEST_F(GalleryTest, PicturesFitTheirCellsAndScrollingStopsAtTheEnds) {
    desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
    ASSERT_NE(gallery, nullptr);
    for (engine::Node* node : gallery->getPictureNodes()) {
        engine::Rect box = node->getBoundingBox();
        EXPECT_LE(box.size.width, desktop::GalleryScene::CELL_WIDTH) << node->getName();
        EXPECT_LE(box.size.height, desktop::GalleryScene::CELL_HEIGHT);
    }
    // With a range of zero both end checks would hold without any scrolling, so there must be
    // something to scroll.
    ASSERT_GT(gallery->getMaxScroll(), 0);
    gallery->scrollBy(-500);
    EXPECT_EQ(gallery->getScroll(), 0);
    gallery->scrollBy(1e9f);
    EXPECT_EQ(gallery->getScroll(), gallery->getMaxScroll());
}

// Comparing character by character would put gem_10 before gem_2, because '1' sorts before '2'.
// Runs of digits must be compared as numbers, 2 against 10. A name that is the start of another
// comes first, and equal names give false both ways, as sorting with a strict order requires.
TEST(GalleryOrder, NumbersSortByValue) {
    EXPECT_TRUE(desktop::naturalLess("gem_2.png", "gem_10.png"));
    EXPECT_FALSE(desktop::naturalLess("gem_10.png", "gem_2.png"));
    EXPECT_TRUE(desktop::naturalLess("a", "b"));
    EXPECT_TRUE(desktop::naturalLess("map", "map1"));
    EXPECT_FALSE(desktop::naturalLess("x7", "x7"));
}

// breakName asks a predicate whether a line fits, so the test can measure in characters and needs
// no font. The returned lambda copies the width, because the outer parameter is gone by the time
// it is called.
TEST(GalleryLabels, NamesBreakBetweenWordsNeverInsideOne) {
    auto fitsIn = [](std::size_t width) {
        return [width](const std::string& line) { return line.size() <= width; };
    };
    struct Case {
        std::string name;
        std::size_t width;
        std::string shown;
    };
    // Separators "_" and "-" stay at the end of their line, while the dot starts the next piece.
    // For block_door_effect.png at width 12, "block_door_" has 11 characters and fits, adding
    // "effect" would make 17, so the line breaks there, and "effect.png" with 10 fits on the
    // second. At width 18 the first 17 characters fit and only ".png" moves down.
    for (const Case& c : std::vector<Case>{
             {"gem_1.png", 20, "gem_1.png"},
             {"block_door_effect.png", 18, "block_door_effect\n.png"},
             {"block_door_effect.png", 12, "block_door_\neffect.png"},
             {"special_bomb_effect_line_3.png", 14, "special_bomb_\neffect_line_3\n.png"},
             {"btn-sign-pressed.png", 10, "btn-sign-\npressed\n.png"},
             // A piece longer than a line keeps a line of its own, whole.
             {"extraordinarily_long.png", 8, "extraordinarily_\nlong.png"},
             {"noextension", 4, "noextension"}}) {
        EXPECT_EQ(desktop::breakName(c.name, fitsIn(c.width)), c.shown) << c.name;
    }
}

// A count of one keeps the singular, and an empty folder name is replaced by words so that the
// title does not begin with a bare bracket.
TEST(GalleryLabels, SectionTitlesCountInTheRightNumber) {
    EXPECT_EQ(desktop::sectionTitle("plist/Gems.plist", 1, "frame"), "plist/Gems.plist (1 frame)");
    EXPECT_EQ(desktop::sectionTitle("game/world", 12, "picture"), "game/world (12 pictures)");
    EXPECT_EQ(desktop::sectionTitle("", 1, "picture"), "the asset folder (1 picture)");
}

TEST_F(GalleryTest, LaysOutAgainForEveryNewDesignSize) {
    engine::Director* director = engine::Director::getInstance();
    // The director is shared by all tests, so the starting size is set here rather than assumed.
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::EXACT_FIT);
    desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
    ASSERT_NE(gallery, nullptr);
    director->replaceScene(gallery);
    step();
    // The range at height 1280 is the reference for the sums in the loop.
    const float tallScroll = gallery->getMaxScroll();
    gallery->scrollBy(300);

    // Shorter, then taller than the first size: the header stays at the top edge, the scene
    // covers the whole screen and the scroll range follows the rows left in view.
    for (float height : {960.0f, 1600.0f}) {
        director->setDesignResolutionSize(720, height, engine::ResolutionPolicy::EXACT_FIT);
        step();
        SCOPED_TRACE(height);
        EXPECT_EQ(gallery->getContentSize(), engine::Size(720, height));
        ASSERT_NE(gallery->getHeader(), nullptr);
        EXPECT_FLOAT_EQ(gallery->getHeader()->getPosition().y +
                            gallery->getHeader()->getContentSize().height,
                        height);
        // The rows and the header keep their heights, so each unit of screen height gained is a
        // unit of scrolling lost. At 960 the range grows by 320, at 1600 it shrinks by 320. The
        // scroll of 300 must still lie inside the smaller range to be kept.
        EXPECT_FLOAT_EQ(gallery->getMaxScroll(), tallScroll + 1280 - height);
        EXPECT_FLOAT_EQ(gallery->getScroll(), 300) << "the rows in view stay in view";
        expectOnlyRowsInView(gallery);
    }
    // Later tests share this director and would otherwise start with a height of 1600.
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::EXACT_FIT);
}
