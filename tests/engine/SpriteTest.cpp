/*
 * Checks what a sprite takes from its frame or image and what it hands to the renderer. SetUp
 * loads one sheet with a plain, a trimmed and a rotated frame, and the tests build sprites from
 * these. `draw` renders a node tree into a recording renderer, whose list of sprite draws is then
 * compared corner by corner in world space. The last test takes the longer way, through the
 * director and a running scene.
 */
#include "engine/scene/Sprite.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/engine/DrawableFixture.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::plistDocument;
using testing_support::RecordingRenderer;

namespace {

// Corners run from bottom-left through bottom-right and top-right to top-left, as seen on the
// unturned sprite. The tolerance of 0.001 absorbs rounding from the transforms.
void expectQuad(const Quad& actual, const Quad& expected) {
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(actual[i].equals(expected[i], 1e-3f))
            << "corner " << i << ": (" << actual[i].x << ", " << actual[i].y << ") instead of ("
            << expected[i].x << ", " << expected[i].y << ")";
    }
}

class SpriteTest : public testing_support::DrawableFixture {
protected:
    void SetUp() override {
        // This override hides the fixture's own SetUp, so it has to be called by hand, before its
        // file helpers are used.
        DrawableFixture::SetUp();
        text("plist/Gems.plist", plistDocument(R"(<dict><key>frames</key><dict>
            <key>gem_sprite_1.png</key><dict>
                <key>frame</key><string>{{0,0},{80,80}}</string></dict>
            <key>gem_sprite_2.png</key><dict>
                <key>frame</key><string>{{80,0},{60,70}}</string>
                <key>offset</key><string>{4,-3}</string>
                <key>sourceSize</key><string>{90,90}</string></dict>
            <key>gem_sprite_3.png</key><dict>
                <key>frame</key><string>{{0,80},{40,20}}</string>
                <key>rotated</key><true/></dict>
            </dict></dict>)"));
        png("plist/Gems.png", 256, 256);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the three frames.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/Gems.plist"));
    }
};

TEST_F(SpriteTest, ContentSizeIsTheFramesOriginalSize) {
    Sprite* plain = Sprite::createWithSpriteFrameName("gem_sprite_1.png");
    Sprite* trimmed = Sprite::createWithSpriteFrameName("gem_sprite_2.png");
    Sprite* rotated = Sprite::createWithSpriteFrameName("gem_sprite_3.png");
    ASSERT_TRUE(plain && trimmed && rotated);
    EXPECT_EQ(plain->getContentSize(), Size(80, 80));
    EXPECT_EQ(trimmed->getContentSize(), Size(90, 90));
    // The upright size, although the frame lies turned on the sheet and covers 20 × 40 there.
    EXPECT_EQ(rotated->getContentSize(), Size(40, 20));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteTest, UnknownFrameNameGivesNullAndALogLineNamingIt) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("gem_sprite_77.png"), nullptr);
    EXPECT_TRUE(logContains("gem_sprite_77.png"));
}

TEST_F(SpriteTest, ImageFilesGiveTheirPixelSizeAndMissingOnesNull) {
    png("game/combo_label.png", 120, 40);
    Sprite* label = Sprite::create("game/combo_label.png");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(120, 40));
    EXPECT_EQ(label->getTextureRect(), Rect(0, 0, 120, 40));
    EXPECT_EQ(Sprite::create("game/absent.png"), nullptr);
    EXPECT_TRUE(logContains("texture not found: game/absent.png"));

    // With a rectangle the size comes from that part, 30 × 20, and not from the 120 × 40 image.
    Sprite* part = Sprite::create("game/combo_label.png", Rect(10, 5, 30, 20));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(30, 20));
}

TEST_F(SpriteTest, FrameSwappingKeepsPlacementAndTakesTheNewSize) {
    Sprite* gem = Sprite::createWithSpriteFrameName("gem_sprite_1.png");
    gem->setPosition(150, 300);
    gem->setScale(0.5f);
    gem->setRotation(30);
    gem->setAnchorPoint(Vec2(0.5f, 0));
    gem->setOpacity(100);
    // Fetched before the swap so that the check below compares addresses: the sprite must show the
    // cache's own frame object, not a copy.
    SpriteFrame* second = SpriteFrameCache::getInstance()->getSpriteFrameByName("gem_sprite_2.png");

    gem->setSpriteFrame("gem_sprite_2.png");
    EXPECT_EQ(gem->getSpriteFrame(), second);
    EXPECT_TRUE(gem->isFrameDisplayed(second));
    EXPECT_FALSE(gem->isFrameDisplayed(
        SpriteFrameCache::getInstance()->getSpriteFrameByName("gem_sprite_1.png")));
    EXPECT_EQ(gem->getPosition(), Vec2(150, 300));
    EXPECT_EQ(gem->getScale(), 0.5f);
    EXPECT_EQ(gem->getRotation(), 30);
    EXPECT_EQ(gem->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(gem->getOpacity(), 100);
    // Two sizes are in play for a trimmed frame: the content size is the untrimmed 90 × 90, while
    // the texture rectangle is the 60 × 70 that is really on the sheet.
    EXPECT_EQ(gem->getContentSize(), Size(90, 90));
    EXPECT_EQ(gem->getTextureRect(), Rect(80, 0, 60, 70));

    // An unknown name keeps the current frame.
    gem->setSpriteFrame("no_such_frame.png");
    EXPECT_EQ(gem->getSpriteFrame(), second);
    EXPECT_TRUE(logContains("no_such_frame.png"));
}

TEST_F(SpriteTest, DrawsItsQuadInWorldSpaceThroughAnchorScaleAndParents) {
    Node* root = Node::create();
    root->setPosition(10, 20);
    Sprite* gem = Sprite::createWithSpriteFrameName("gem_sprite_1.png");
    gem->setPosition(100, 200);
    gem->setScale(2);
    root->addChild(gem);

    RecordingRenderer& renderer = draw(root);
    ASSERT_EQ(renderer.sprites().size(), 1u);
    const SpriteDraw& quad = renderer.sprites()[0];
    // 80 × 80 centred on (110, 220), doubled.
    expectQuad(quad.corners, {Vec2(30, 140), Vec2(190, 140), Vec2(190, 300), Vec2(30, 300)});
    // The source stays in sheet pixels; scale and position show only in the corners.
    EXPECT_EQ(quad.source, Rect(0, 0, 80, 80));
    EXPECT_FALSE(quad.rotated);
    EXPECT_EQ(quad.texture.id, gem->getTexture()->getHandle().id);
    EXPECT_EQ(quad.color, Color4B::WHITE);
}

TEST_F(SpriteTest, RotationFollowsTheNodeTransform) {
    Sprite* gem = Sprite::createWithSpriteFrameName("gem_sprite_1.png");
    gem->setPosition(100, 100);
    gem->setRotation(90);
    // Unturned, the corners would be (60, 60), (140, 60), (140, 140) and (60, 140). The turn about
    // the centre (100, 100) moves each one, but the list still starts with the sprite's own
    // bottom-left corner, which now lies at (60, 140). A renderer can thus match corners to the
    // image without knowing the angle.
    RecordingRenderer& renderer = draw(gem);
    ASSERT_EQ(renderer.sprites().size(), 1u);
    // A quarter turn clockwise takes the bottom-left corner to the top-left.
    expectQuad(renderer.sprites()[0].corners,
               {Vec2(60, 140), Vec2(60, 60), Vec2(140, 60), Vec2(140, 140)});
}

TEST_F(SpriteTest, TrimmedFramesSitAtTheirOffsetAndRotatedOnesPassTheSheetRegion) {
    Sprite* trimmed = Sprite::createWithSpriteFrameName("gem_sprite_2.png");
    trimmed->setAnchorPoint(Vec2::ZERO);
    RecordingRenderer& first = draw(trimmed);
    ASSERT_EQ(first.sprites().size(), 1u);
    // 60 × 70 inside 90 × 90: centred at (15, 10), moved by (4, -3).
    expectQuad(first.sprites()[0].corners, {Vec2(19, 7), Vec2(79, 7), Vec2(79, 77), Vec2(19, 77)});
    EXPECT_EQ(trimmed->getQuadRect(), Rect(19, 7, 60, 70));
    // The flip mirrors the offset inside the untrimmed box: the left margin becomes 90 - 19 - 60 =
    // 11, which is 15 - 4. The height is not affected.
    trimmed->setFlippedX(true);
    EXPECT_EQ(trimmed->getQuadRect(), Rect(11, 7, 60, 70));

    Sprite* rotated = Sprite::createWithSpriteFrameName("gem_sprite_3.png");
    RecordingRenderer& second = draw(rotated);
    ASSERT_EQ(second.sprites().size(), 1u);
    EXPECT_TRUE(second.sprites()[0].rotated);
    // The renderer gets the region as it lies on the sheet, 20 × 40 for a frame of 40 × 20, and
    // needs the `rotated` flag to turn it upright.
    EXPECT_EQ(second.sprites()[0].source, Rect(0, 80, 20, 40));
}

TEST_F(SpriteTest, ColourOpacityAndFlipsReachTheRenderer) {
    Node* root = Node::create();
    root->setCascadeOpacityEnabled(true);
    // The sprite's own opacity is left at its full 255, so the drawn alpha is 255 × 128 / 255 =
    // 128. Without cascading, the root's value would not reach the child.
    root->setOpacity(128);
    Sprite* gem = Sprite::createWithSpriteFrameName("gem_sprite_1.png");
    root->addChild(gem);
    gem->setColor(Color3B{255, 0, 10});
    gem->setFlippedY(true);
    RecordingRenderer& renderer = draw(root);
    ASSERT_EQ(renderer.sprites().size(), 1u);
    EXPECT_EQ(renderer.sprites()[0].color, Color4B(255, 0, 10, 128));
    EXPECT_TRUE(renderer.sprites()[0].flipY);
    EXPECT_FALSE(renderer.sprites()[0].flipX);

    gem->setVisible(false);
    // The earlier draw recorded one sprite, so an empty list also needs the recording to start
    // afresh on each draw.
    EXPECT_TRUE(draw(root).sprites().empty());
}

TEST_F(SpriteTest, EmptySpritesDrawNothingUntilGivenATexture) {
    // Without an image the sprite is still a valid object of size zero, unlike one created from a
    // missing file, which is null.
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_TRUE(draw(sprite).sprites().empty());

    png("icons/icon_gem_7.png", 64, 48);
    sprite->setTexture("icons/icon_gem_7.png");
    EXPECT_EQ(sprite->getContentSize(), Size(64, 48));
    // The sprite takes the size of the part, 32 × 24 in place of 64 × 48, and its frame follows.
    sprite->setTextureRect(Rect(0, 0, 32, 24));
    EXPECT_EQ(sprite->getContentSize(), Size(32, 24));
    EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(0, 0, 32, 24));
    EXPECT_EQ(draw(sprite).sprites().size(), 1u);
}

TEST_F(SpriteTest, BatchDrawsItsChildrenInOrder) {
    SpriteBatchNode* batch = SpriteBatchNode::create("plist/Gems.png", 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29);
    Sprite* back = Sprite::createWithSpriteFrameName("gem_sprite_1.png");
    Sprite* front = Sprite::createWithSpriteFrameName("gem_sprite_2.png");
    // Added in reverse on purpose: the drawing order must come from the z-order, 1 before 2, and
    // not from the order of adding.
    batch->addChild(front, 2);
    batch->addChild(back, 1);
    EXPECT_EQ(back->getTexture(), batch->getTexture());
    RecordingRenderer& renderer = draw(batch);
    ASSERT_EQ(renderer.sprites().size(), 2u);
    EXPECT_EQ(renderer.sprites()[0].source, Rect(0, 0, 80, 80));
    EXPECT_EQ(renderer.sprites()[1].source, Rect(80, 0, 60, 70));
    EXPECT_EQ(SpriteBatchNode::create("plist/none.png"), nullptr);
}

TEST_F(SpriteTest, DirectorDrawsTheRunningScenesSprites) {
    // The director takes ownership of the renderer, so a raw pointer is kept to read the draws. It
    // is good only until the renderer is replaced at the end.
    auto owned = std::make_unique<RecordingRenderer>();
    RecordingRenderer* renderer = owned.get();
    Director::getInstance()->setRenderer(std::move(owned));
    Sprite* gem = Sprite::createWithSpriteFrameName("gem_sprite_1.png");
    gem->setPosition(360, 640);
    scene()->addChild(gem);
    step();
    ASSERT_EQ(renderer->sprites().size(), 1u);
    // An 80 × 80 sprite centred on (360, 640) reaches 40 to each side: 320 to 400 across and 600
    // to 680 up.
    expectQuad(renderer->sprites()[0].corners,
               {Vec2(320, 600), Vec2(400, 600), Vec2(400, 680), Vec2(320, 680)});
    Director::getInstance()->setRenderer(nullptr);
}

} // namespace
