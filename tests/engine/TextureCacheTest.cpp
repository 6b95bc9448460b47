/*
 * Covers reading image sizes from file headers and the cache that maps picture names to shared
 * Texture2D objects. The tests write small files through the fixture, then ask for them by name;
 * FileUtils turns the name into a path through its search paths, and the path decides whether a
 * cached texture is returned or a new one loaded. Cache, file utilities and director are reached
 * as singletons, and the texture counts rely on each test starting with an empty cache. Calls to
 * step() run frames, which release auto-released objects and deliver asynchronous completions.
 */
#include "engine/textures/TextureCache.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/DrawableFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ImageSizeTest : public testing_support::DrawableFixture {};

TEST_F(ImageSizeTest, ReadsPngAndJpegHeaders) {
    png("wide.png", 720, 96);
    // 0xC0 and 0xC2 are the JPEG start-of-frame markers for baseline and progressive images; the
    // size must be found behind either one.
    testing_support::writeJpegHeader(file("photo.jpg"), 640, 480, 0xC0);
    testing_support::writeJpegHeader(file("progressive.jpg"), 33, 17, 0xC2);
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"wide.png", 720, 96}, Case{"photo.jpg", 640, 480},
                          Case{"progressive.jpg", 33, 17}}) {
        int width = 0, height = 0;
        EXPECT_TRUE(readImageSize(file(c.name), width, height)) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

TEST_F(ImageSizeTest, RefusesFilesThatAreNotImages) {
    text("notes.png", "this is text");
    // Only the first four bytes of the eight-byte PNG signature are present, so the name and the
    // opening bytes alone are not enough.
    text("short.png", "\x89PNG");
    // The data stops inside the first segment, before any frame header that could hold a size.
    text("cut.jpg", "\xFF\xD8\xFF\xE0\x00");
    int width = -1, height = -1;
    for (const char* name : {"notes.png", "short.png", "cut.jpg", "absent.png"}) {
        EXPECT_FALSE(readImageSize(file(name), width, height)) << name;
    }
    // A refused file leaves the caller's width as it was, here the -1 set before the loop.
    EXPECT_EQ(width, -1);
}

TEST_F(ImageSizeTest, HeadlessRendererGivesDistinctHandlesAndLogsUnreadableFiles) {
    png("a.png", 4, 8);
    png("b.png", 16, 2);
    text("bad.png", "nope");
    HeadlessRenderer renderer;
    TextureHandle a = renderer.loadTexture(file("a.png"));
    TextureHandle b = renderer.loadTexture(file("b.png"));
    ASSERT_TRUE(a.valid());
    ASSERT_TRUE(b.valid());
    // Handles are compared by id, so two files loaded by one renderer must not share one.
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(b.height, 2);
    EXPECT_FALSE(renderer.loadTexture(file("bad.png")).valid());
    EXPECT_TRUE(logContains(file("bad.png")));
}

class TextureCacheTest : public testing_support::DrawableFixture {
protected:
    static TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, LoadsOnceThroughSearchPaths) {
    FileUtils::getInstance()->addSearchPath("game");
    png("game/board.png", 630, 700);
    Texture2D* first = cache()->addImage("board.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 630);
    EXPECT_EQ(first->getPixelsHigh(), 700);
    EXPECT_EQ(first->getContentSize(), Size(630, 700));
    EXPECT_EQ(first->getPath(), file("game/board.png"));
    // The same file by another name is the same texture.
    EXPECT_EQ(cache()->addImage("game/board.png"), first);
    EXPECT_EQ(cache()->addImage(file("game/board.png")), first);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    // The lookup resolves the short name as addImage does, so it finds the texture stored for
    // game/board.png.
    EXPECT_EQ(cache()->getTextureForKey("board.png"), first);
}

// A name resolved once is remembered, but only while the search paths it was resolved
// through stand: a language folder put in front must win from then on.
TEST_F(TextureCacheTest, ANameFollowsTheSearchPathsWhenTheyChange) {
    png("game/title.png", 4, 4);
    png("lang/title.png", 8, 8);
    FileUtils::getInstance()->addSearchPath("game");
    Texture2D* plain = cache()->addImage("title.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getPixelsWide(), 4);
    EXPECT_EQ(cache()->addImage("title.png"), plain);

    // Passing true puts the folder ahead of "game", so the remembered result for title.png has to
    // be dropped and the 8-pixel file found instead.
    FileUtils::getInstance()->addSearchPath("lang", true);
    Texture2D* localised = cache()->addImage("title.png");
    ASSERT_NE(localised, nullptr);
    EXPECT_EQ(localised->getPixelsWide(), 8);

    // Replacing the list makes the name lead to game/title.png again. That texture never left the
    // cache, so the same pointer comes back instead of a second load.
    FileUtils::getInstance()->setSearchPaths({"game"});
    EXPECT_EQ(cache()->addImage("title.png"), plain);
    // Moving the resource root also changes what a name means: title.png now leads to
    // lang/title.png, which is already cached.
    FileUtils::getInstance()->setResourceRoot(file("lang"));
    EXPECT_EQ(cache()->addImage("title.png"), localised);

    // Removed textures are not handed out again by name.
    cache()->removeAllTextures();
    Texture2D* again = cache()->addImage("title.png");
    // If the remembered name still handed out the removed texture, nothing would be loaded and the
    // count would stay at 0.
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(cache()->getTextureForKey("title.png"), again);
}

TEST_F(TextureCacheTest, PreloadLoadsEachFileOnceAndLeavesMissingOnesToAddImage) {
    png("a.png", 10, 20);
    png("b.png", 30, 40);
    // Four names make two textures: a.png is listed twice, once by full path, and none.png does
    // not exist.
    cache()->preloadImages({"a.png", "b.png", file("a.png"), "none.png"});
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    Texture2D* b = cache()->getTextureForKey("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelsWide(), 30);
    EXPECT_EQ(cache()->addImage("b.png"), b) << "a preloaded picture is not loaded again";
    // Preloading passes over a missing file silently; the log line appears only when addImage is
    // asked for it.
    EXPECT_FALSE(logContains("none.png"));
    EXPECT_EQ(cache()->addImage("none.png"), nullptr);
    EXPECT_TRUE(logContains("texture not found: none.png"));
}

TEST_F(TextureCacheTest, MissingOrUnreadableImagesGiveNullAndALogLine) {
    EXPECT_EQ(cache()->addImage("icons/none.png"), nullptr);
    EXPECT_TRUE(logContains("texture not found: icons/none.png"));
    text("broken.png", "not an image");
    EXPECT_EQ(cache()->addImage("broken.png"), nullptr);
    EXPECT_TRUE(logContains(file("broken.png")));
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovingKeepsTexturesOthersStillHold) {
    png("a.png", 2, 2);
    png("b.png", 3, 3);
    RefPtr<Texture2D> held(cache()->addImage("a.png"));
    cache()->addImage("b.png");
    step(); // drains the auto-release pool
    // With the pool drained, b.png has no holder besides the cache and is dropped, while a.png
    // survives through the RefPtr, taking the count from 2 to 1.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(cache()->getTextureForKey("a.png"), held.get());
    // This drops the cache's entry even for a texture in use; the object itself lives on through
    // held, so its size can still be read below.
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 2);
    // A new request loads anew.
    EXPECT_NE(cache()->addImage("a.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncCompletionRunsOnALaterFrame) {
    png("world/map_1.jpg.png", 720, 1280);
    std::uint64_t requestFrame = 0, completionFrame = 0;
    Texture2D* loaded = nullptr;
    int completions = 0;
    // Request from inside a frame, as a scene's update would.
    Node* node = Node::create();
    scene()->addChild(node);
    node->scheduleOnce(
        [&](float) {
            requestFrame = Director::getInstance()->getTotalFrames();
            // The callback writes to locals of the test by reference, so it has to run before the
            // test returns; the later step() sees to that.
            cache()->addImageAsync("world/map_1.jpg.png", [&](Texture2D* texture) {
                completionFrame = Director::getInstance()->getTotalFrames();
                loaded = texture;
                ++completions;
            });
            EXPECT_EQ(completions, 0) << "completed inside the request";
        },
        0, "request");
    step();
    // A frame number other than 0 proves that the scheduled function ran; without this the check
    // for no completions would pass for the wrong reason.
    ASSERT_NE(requestFrame, 0u);
    EXPECT_EQ(completions, 0) << "completed in the frame of the request";
    step();
    ASSERT_EQ(completions, 1);
    EXPECT_GT(completionFrame, requestFrame);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelsHigh(), 1280);
    EXPECT_EQ(cache()->getTextureForKey("world/map_1.jpg.png"), loaded);
    // Three more frames show that a finished request is not delivered again.
    step(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TextureCacheTest, AsyncRequestOutsideAFrameCompletesInTheNextWithNullWhenMissing) {
    bool called = false;
    // A non-null start value, never dereferenced, so that the null check below passes only if the
    // callback really stored null.
    Texture2D* result = reinterpret_cast<Texture2D*>(1);
    cache()->addImageAsync("missing.png", [&](Texture2D* texture) {
        called = true;
        result = texture;
    });
    EXPECT_FALSE(called);
    step();
    EXPECT_TRUE(called);
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(logContains("texture not found: missing.png"));
}

} // namespace
