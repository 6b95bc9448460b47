/*
 * Checks letters laid out on an arc and the message box window. The arc is tested first as pure
 * arithmetic on letter widths, then through real text nodes, where a letter moved by hand reveals
 * whether a setter laid the text out again. The message box is found by node names, opened, tapped
 * and followed until its window has gone.
 */
#include "Classes/CircleText.h"
#include "Classes/IMessageBox.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "ClassesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cmath>

using namespace engine;

namespace {

class WidgetsTest : public ClassesFixture {};

TEST_F(WidgetsTest, ArcLayoutFigures) {
    auto placements = CircleText::arcLayout({20, 20, 20}, 30, 100, 0);
    ASSERT_EQ(placements.size(), 3u);
    // R = 30 / 4 + 100 = 107; the outer letters' centres lie 20 along the arc.
    EXPECT_NEAR(placements[1].position.x, 0, 1e-4);
    EXPECT_NEAR(placements[1].position.y, 0, 1e-4);
    EXPECT_NEAR(placements[1].rotation, 0, 1e-4);
    // The angle fits the plain radius: 20 / 100 = 0.2 rad = 11.46 degrees. The positions use R =
    // 107, where 30 / 4 is cut to 7: x = 107 * sin 0.2 = 21.26 and y = 107 * (cos 0.2 - 1) =
    // -2.13.
    EXPECT_NEAR(placements[0].rotation, -11.46, 0.01);
    EXPECT_NEAR(placements[2].rotation, 11.46, 0.01);
    EXPECT_NEAR(placements[0].position.x, -21.26, 0.01);
    EXPECT_NEAR(placements[2].position.x, 21.26, 0.01);
    EXPECT_NEAR(placements[0].position.y, -2.13, 0.01);
    EXPECT_NEAR(placements[2].position.y, -2.13, 0.01);

    // Letter spacing widens the arc; a larger radius flattens it.
    auto spaced = CircleText::arcLayout({20, 20, 20}, 30, 100, 10);
    EXPECT_GT(spaced[2].rotation, placements[2].rotation);
    auto flat = CircleText::arcLayout({20, 20, 20}, 30, 400, 0);
    EXPECT_LT(flat[2].rotation, placements[2].rotation);
}

TEST_F(WidgetsTest, CircleTextLaysOutRealLetters) {
    CircleText* title = CircleText::create("MMM", "fonts/MergePro-Bold.ttf", 30, 100);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->getLetters().size(), 3u);
    const auto& letters = title->getLetters();
    EXPECT_GT(letters[0]->getContentSize().width, 10);
    // Three equal letters have equal widths, so the middle one sits at 0 and the outer two mirror
    // each other.
    EXPECT_NEAR(letters[1]->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(letters[0]->getPositionX(), -letters[2]->getPositionX(), 1e-3);
    EXPECT_NEAR(letters[0]->getRotation(), -letters[2]->getRotation(), 1e-3);
    EXPECT_EQ(letters[0]->getString(), "M");
    EXPECT_EQ(title->getChildrenCount(), 3u);

    title->setString("");
    EXPECT_TRUE(title->getLetters().empty());
    EXPECT_EQ(title->getChildrenCount(), 0u);
    EXPECT_EQ(CircleText::create("x", "", 30, 0), nullptr) << "radius 0 cannot be laid out";
}

TEST_F(WidgetsTest, CircleTextSettersOnlyActOnChange) {
    CircleText* title = CircleText::create("ABC", "fonts/MergePro-Bold.ttf", 30, 100);
    // This raw pointer is read after several setters, so the test relies on those calls moving the
    // existing letters rather than replacing them.
    ui::Text* first = title->getLetters()[0].get();
    first->setPosition(500, 500); // a mark: any re-layout moves it back
    // The size equals the one given at creation, so the mark must survive.
    title->setFontSize(30);
    EXPECT_EQ(first->getPosition(), Vec2(500, 500));
    title->enableOutline(Color4B(182, 60, 44, 255), 3);
    EXPECT_NE(first->getPosition(), Vec2(500, 500));
    EXPECT_EQ(first->getOutlineSize(), 3);
    first->setPosition(500, 500);
    title->enableOutline(Color4B(182, 60, 44, 255), 3);
    EXPECT_EQ(first->getPosition(), Vec2(500, 500));
    title->setFontDisOffset(0); // always lays out
    EXPECT_NE(first->getPosition(), Vec2(500, 500));

    float before = title->getLetters()[2]->getPositionX();
    title->setFontDisOffset(-3);
    EXPECT_LT(title->getLetters()[2]->getPositionX(), before) << "tighter letters";
    title->setFontSize(60);
    EXPECT_FLOAT_EQ(title->getLetters()[0]->getFontSize(), 60);
}

TEST_F(WidgetsTest, MessageBoxShowsItsTextAndClosesWithOk) {
    IMessageBox* box = IMessageBox::createWithStr("GEM Not Enough!");
    ASSERT_NE(box, nullptr);
    auto* text = UIUtils::seekNodeByName<ui::Text>(box->getContentNode(), "MessageText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "GEM Not Enough!");
    EXPECT_EQ(box->getOpenAnim(), WINDOW_ANIM_RIGHT);
    EXPECT_EQ(box->getCloseAnim(), WINDOW_ANIM_RIGHT);
    EXPECT_FLOAT_EQ(box->getContentNode()->getScale(), 1280.0f / 1300.0f);

    box->showWindow();
    // Opening takes 0.1 s of delay and 0.62 s of movement, so after 0.8 s the button rests in its
    // final place and can be tapped.
    stepSeconds(0.8f);
    auto* ok = UIUtils::seekNodeByName<ui::Button>(box->getContentNode(), "OKButton");
    ASSERT_NE(ok, nullptr);
    tapNode(ok);
    // The count drops with the tap, while the window still slides out. Only after the slide does
    // the manager report that nothing is showing.
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);
    stepSeconds(0.3f);
    EXPECT_FALSE(TQWindowsManager::getInstance()->hasWindowsShowed());
}

TEST_F(WidgetsTest, MessageBoxWithoutItsLayoutIsNull) {
    // With no search path the layout file cannot be found. Creation must then give null, not a box
    // without content, and the log names the file.
    FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(IMessageBox::createWithStr("x"), nullptr);
    EXPECT_TRUE(logContains("MessageBox.csb"));
}

} // namespace
