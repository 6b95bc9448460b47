/*
 * Loads sprite sheets written as plist text beside generated PNG files and checks the frames,
 * textures and log lines that come out. Good sheets cover both key sets, the default texture name
 * and the defaults for absent keys. Bad sheets run through one parameterized test, which expects a
 * refusal that leaves no frames behind and a log line giving the reason. The last test checks that
 * removing frames also clears the record of which sheets are loaded.
 */
#include "engine/textures/SpriteFrameCache.h"
#include "tests/engine/DrawableFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::plistDocument;

namespace {

// Two frames in the usual key set (one rotated and trimmed), one in the alternative key set.
const char* const GEMS_SHEET = R"(
<dict>
    <key>frames</key>
    <dict>
        <key>gem_sprite_1.png</key>
        <dict>
            <key>frame</key><string>{{2,2},{80,80}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{80,80}</string>
        </dict>
        <key>gem_sprite_2.png</key>
        <dict>
            <key>frame</key><string>{{84,2},{60,70}}</string>
            <key>offset</key><string>{3,-2}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{80,84}</string>
        </dict>
        <key>gem_sprite_3.png</key>
        <dict>
            <key>textureRect</key><string>{{2,90},{40,50}}</string>
            <key>spriteOffset</key><string>{-1,1}</string>
            <key>textureRotated</key><false/>
            <key>spriteSourceSize</key><string>{44,52}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>GemsSheet.png</string>
        <key>size</key><string>{256,256}</string>
    </dict>
</dict>)";

class SpriteFrameCacheTest : public testing_support::DrawableFixture {
protected:
    static SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, ReadsFramesOfBothKeySetsWithTheirTexture) {
    // With this search path the short name `plist/Gems.plist` finds `game/plist/Gems.plist`. The
    // same short name, not the full path, is the key for asking whether the sheet is loaded.
    FileUtils::getInstance()->addSearchPath("game");
    text("game/plist/Gems.plist", plistDocument(GEMS_SHEET));
    png("game/plist/GemsSheet.png", 256, 256);
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("plist/Gems.plist"));
    EXPECT_TRUE(frames()->isSpriteFramesWithFileLoaded("plist/Gems.plist"));
    EXPECT_EQ(frames()->getSpriteFrameCount(), 3u);

    SpriteFrame* plain = frames()->getSpriteFrameByName("gem_sprite_1.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(2, 2, 80, 80));
    EXPECT_FALSE(plain->isRotated());
    ASSERT_NE(plain->getTexture(), nullptr);
    // `textureFileName` is a bare `GemsSheet.png`; it is resolved beside the plist, which gives
    // the `game/plist` folder here.
    EXPECT_EQ(plain->getTexture()->getPath(), file("game/plist/GemsSheet.png"));
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 256);

    SpriteFrame* rotated = frames()->getSpriteFrameByName("gem_sprite_2.png");
    ASSERT_NE(rotated, nullptr);
    EXPECT_TRUE(rotated->isRotated());
    EXPECT_EQ(rotated->getRect(), Rect(84, 2, 60, 70));
    // A frame's rectangle gives its upright size, here 60 × 70. Stored with a quarter turn it
    // covers 70 × 60 on the sheet, so width and height swap while the origin (84, 2) stays.
    EXPECT_EQ(rotated->getSheetRect(), Rect(84, 2, 70, 60));
    EXPECT_EQ(rotated->getOffset(), Vec2(3, -2));
    EXPECT_EQ(rotated->getOriginalSize(), Size(80, 84));

    SpriteFrame* other = frames()->getSpriteFrameByName("gem_sprite_3.png");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getRect(), Rect(2, 90, 40, 50));
    EXPECT_EQ(other->getOffset(), Vec2(-1, 1));
    EXPECT_EQ(other->getOriginalSize(), Size(44, 52));
    // One texture object serves the whole sheet, whichever key set a frame uses.
    EXPECT_EQ(other->getTexture(), plain->getTexture());
}

TEST_F(SpriteFrameCacheTest, WithoutTextureMetadataUsesThePlistNameWithPng) {
    text("plist/Blocks.plist", plistDocument(R"(<dict><key>frames</key><dict>
        <key>block_1.png</key><dict><key>frame</key><string>{{0,0},{70,70}}</string></dict>
        </dict></dict>)"));
    png("plist/Blocks.png", 128, 128);
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("plist/Blocks.plist"));
    SpriteFrame* frame = frames()->getSpriteFrameByName("block_1.png");
    ASSERT_NE(frame, nullptr);
    // The sheet has no metadata, so `plist/Blocks.plist` leads to `plist/Blocks.png`: same folder
    // and base name, other extension.
    EXPECT_EQ(frame->getTexture()->getPath(), file("plist/Blocks.png"));
    // Missing offset and source size: untrimmed.
    EXPECT_EQ(frame->getOffset(), Vec2::ZERO);
    EXPECT_EQ(frame->getOriginalSize(), Size(70, 70));
}

TEST_F(SpriteFrameCacheTest, UnknownFrameNameGivesNullAndALogLineNamingIt) {
    EXPECT_EQ(frames()->getSpriteFrameByName("gem_sprite_9.png"), nullptr);
    // The null result alone would not tell which name was wrong, so the log must carry it.
    EXPECT_TRUE(logContains("gem_sprite_9.png"));
}

struct BadSheetCase {
    const char* name;
    const char* plist; // body of the file; null = no file
    // True in the cases that are about the plist, so that a missing image cannot be the cause of
    // their refusal.
    bool writeTexture;
    const char* reason; // part of the log line
};

class SpriteFrameCacheBadSheetTest : public SpriteFrameCacheTest,
                                     public ::testing::WithParamInterface<BadSheetCase> {};

TEST_P(SpriteFrameCacheBadSheetTest, RefusesWithALogLineNamingFileAndReason) {
    const BadSheetCase& c = GetParam();
    if (c.plist) {
        // Written as it stands, without `plistDocument`, because some cases need a body that is
        // not a well-formed document.
        text("bad.plist", c.plist);
    }
    if (c.writeTexture) {
        png("bad.png", 64, 64);
    }
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("bad.plist"));
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("bad.plist"));
    // The `BadRectangle` sheet also holds a correct `b.png`. A count of zero therefore shows that
    // one bad frame refuses the whole sheet and that no part of it stays in the cache.
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    bool named = false;
    for (const std::string& line : logLines()) {
        // File and reason must stand in the same line; two lines with one of them each do not
        // count.
        named = named || (line.find("bad.plist") != std::string::npos &&
                          line.find(c.reason) != std::string::npos);
    }
    EXPECT_TRUE(named) << "no log line with bad.plist and \"" << c.reason << "\"";
}

// Each case breaks one thing, and `reason` is only a fragment of the message, so the rest of the
// wording may change freely. The lambda turns `name` into the test's suffix; GoogleTest wants
// these unique and made of letters, digits and underscores, so a new case needs a name such as
// `BadOffset`, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SpriteFrameCacheBadSheetTest,
    ::testing::Values(
        BadSheetCase{"Missing", nullptr, true, "file not found"},
        BadSheetCase{"NotXml", "frames: none", true, "expected"},
        BadSheetCase{"Truncated", "<plist><dict><key>frames</key><dict>", true, "end of document"},
        BadSheetCase{"NoFrames", "<plist><dict><key>metadata</key><dict/></dict></plist>", true,
                     "no \"frames\""},
        BadSheetCase{"BadRectangle",
                     "<plist><dict><key>frames</key><dict><key>a.png</key><dict>"
                     "<key>frame</key><string>{{0,0},{x,1}}</string></dict>"
                     "<key>b.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>"
                     "</dict></dict></plist>",
                     true, "bad frame rectangle"},
        BadSheetCase{"MissingTexture",
                     "<plist><dict><key>frames</key><dict><key>a.png</key><dict>"
                     "<key>frame</key><string>{{0,0},{1,1}}</string></dict></dict></dict></plist>",
                     false, "texture not found"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SpriteFrameCacheTest, RemovesFramesBySheetOrAll) {
    text("a.plist", plistDocument(R"(<dict><key>frames</key><dict>
        <key>a1.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
        <key>a2.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>
        </dict></dict>)"));
    text("b.plist", plistDocument(R"(<dict><key>frames</key><dict>
        <key>b1.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
        </dict></dict>)"));
    png("a.png", 16, 8);
    png("b.png", 8, 8);
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("a.plist"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("b.plist"));
    // Loading a sheet again adds nothing new.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("a.plist"));
    // Two frames from a and one from b; the second load of a leaves the count at 3, not 5.
    EXPECT_EQ(frames()->getSpriteFrameCount(), 3u);

    frames()->removeSpriteFramesFromFile("a.plist");
    // The loaded mark has to go together with the frames, or the cache would report a sheet whose
    // frames can no longer be found.
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("a.plist"));
    EXPECT_EQ(frames()->findSpriteFrame("a1.png"), nullptr);
    EXPECT_NE(frames()->findSpriteFrame("b1.png"), nullptr);

    frames()->removeSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("b.plist"));
}

} // namespace
