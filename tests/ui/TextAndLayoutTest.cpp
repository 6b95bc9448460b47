/*
 * Tests text measuring and wrapping, the building of node trees from JSON layouts, and the
 * scrolling of a list. The text tests compare sizes with one another rather than with fixed
 * numbers, so they rest on proportions and not on exact glyph widths. The layout tests read back
 * each property through the widgets' getters, or the reason for a refusal through the captured
 * log. The scroll tests share one view and one button, and move the list by percentages, by
 * stepped frames and by injected touches.
 */
#include "UiFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

class TextTest : public UiFixture {};

TEST_F(TextTest, SizeComesFromTheFontFile) {
    Text* one = Text::create("W", "fonts/MergePro-Bold.ttf", 40);
    Text* three = Text::create("WWW", "fonts/MergePro-Bold.ttf", 40);
    Text* big = Text::create("WWW", "fonts/MergePro-Bold.ttf", 80);
    // Checked first because a font that is not found is still measured, with the default one, and
    // its widths would keep the same proportions.
    EXPECT_FALSE(one->getFontPath().empty());
    EXPECT_GT(one->getContentSize().width, 10);
    // Three equal letters are three times as wide as one, and twice the font size doubles the
    // width. The tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(three->getContentSize().width, 3 * one->getContentSize().width, 2);
    EXPECT_NEAR(big->getContentSize().width, 2 * three->getContentSize().width, 2);
    EXPECT_GT(big->getContentSize().height, three->getContentSize().height);

    // Another font measures differently; spacing and outline add their widths.
    Text* other = Text::create("WWW", "fonts/CarterOne.ttf", 40);
    EXPECT_NE(other->getContentSize().width, three->getContentSize().width);
    float plain = three->getContentSize().width;
    three->setLetterSpacing(-3);
    // Spacing applies between letters only: three letters have two gaps, so -3 each takes 6 off
    // the width.
    EXPECT_NEAR(three->getContentSize().width, plain - 6, 1);
    // Spacing goes back to 0 so that the outline alone changes the width: 3 on the left and 3 on
    // the right add 6.
    three->setLetterSpacing(0);
    three->enableOutline(Color4B::BLACK, 3);
    EXPECT_NEAR(three->getContentSize().width, plain + 6, 1);
}

TEST_F(TextTest, FontNamesFallBackToTheFontsFolderAndDefault) {
    // The two names differ only in their folder, so equal widths show that the first one ends up
    // at the same font.
    Text* copy = Text::create("Hi", "Resource/Font/CarterOne.ttf", 30);
    Text* direct = Text::create("Hi", "fonts/CarterOne.ttf", 30);
    EXPECT_FLOAT_EQ(copy->getContentSize().width, direct->getContentSize().width);
    Text* system = Text::create("Hi", "Arial", 30);
    Text* missing = Text::create("Hi", "fonts/NoSuchFont.ttf", 30);
    EXPECT_TRUE(system->getFontPath().empty());
    EXPECT_GT(system->getContentSize().width, 0) << "measured with the default font";
    EXPECT_TRUE(logContains("fonts/NoSuchFont.ttf"));
    // A missing font file is measured just as a system font name is, with the default font; it
    // also leaves a log line with its name.
    EXPECT_FLOAT_EQ(missing->getContentSize().width, system->getContentSize().width);
}

TEST_F(TextTest, TextAreaWrapsAtWordsAndCutsLongWords) {
    Text* text = Text::create("one two three four five six", "fonts/MergePro-Bold.ttf", 30);
    // Taken while the text is still on one line, to serve as the unit for the wrapped height
    // below.
    float lineHeight = text->getContentSize().height;
    // A height of 0 leaves the height to the text: the width is held at 150 and three lines would
    // be three times lineHeight high.
    text->setTextAreaSize(Size(150, 0));
    EXPECT_GT(text->getMetrics().lines.size(), 1u);
    for (const TextLine& line : text->getMetrics().lines) {
        EXPECT_LE(line.width, 150) << line.text;
        // The space at which a line breaks must not move to the start of the next one.
        EXPECT_NE(line.text.front(), ' ');
    }
    EXPECT_FLOAT_EQ(text->getContentSize().width, 150);
    EXPECT_FLOAT_EQ(text->getContentSize().height,
                    lineHeight * static_cast<float>(text->getMetrics().lines.size()));

    // One word without spaces, too wide for 60, can only fit by being cut between letters.
    text->setString("Supercalifragilistic");
    text->setTextAreaSize(Size(60, 0));
    EXPECT_GT(text->getMetrics().lines.size(), 2u);
    // Joining the lines must give the word back exactly, which fails if a cut drops or repeats a
    // letter, or adds a hyphen.
    std::string joined;
    for (const TextLine& line : text->getMetrics().lines) {
        joined += line.text;
    }
    EXPECT_EQ(joined, "Supercalifragilistic") << "no letter lost";
    // The letter h, the two-byte é and the stray byte 0xFF count as one character each, which
    // makes 3.
    EXPECT_EQ(decodeUtf8("h\xc3\xa9\xff").size(), 3u) << "bad bytes become one replacement each";
}

class LayoutReaderTest : public UiFixture {};

// One tree holds several widget types, with values unlike the usual defaults so that a property
// the reader skips shows up. The second argument only names the source.
TEST_F(LayoutReaderTest, ReadsTheNodeTreeAndWidgetProperties) {
    Node* root = LayoutReader::loadFromString(R"({"root": {
        "type": "Node", "name": "Root", "size": [720, 1400], "children": [
          {"type": "Layout", "name": "BasePanel", "tag": 7, "position": [10, 20],
           "anchor": [0.5, 0.5], "size": [300, 200], "scale": [2, 3], "rotation": 15,
           "opacity": 128, "color": [10, 20, 30], "backgroundColor": [1, 2, 3],
           "backgroundOpacity": 90, "clipping": true, "zOrder": 5, "children": [
             {"type": "Text", "name": "Title", "text": "Hello", "font": "fonts/CarterOne.ttf",
              "fontSize": 40, "textColor": [1, 2, 3, 4], "outline": {"color": [5, 6, 7], "size": 3},
              "shadow": {"offset": [2, -3]}, "letterSpacing": -2, "hAlign": "center",
              "visible": false},
             {"type": "Button", "name": "OkButton", "enabled": false,
              "title": {"text": "OK", "fontSize": 30}},
             {"type": "LoadingBar", "name": "Bar", "percent": 140, "direction": "right"},
             {"type": "ScrollView", "name": "List", "size": [100, 100], "innerSize": [100, 500],
              "bounce": true, "children": [{"type": "Sprite", "name": "Row"}]},
             {"type": "ImageView", "name": "Icon", "image": {"frame": "missing.png"}}
          ]}
        ]}})",
                                              "test.csb");
    ASSERT_NE(root, nullptr);
    auto* panel = dynamic_cast<Layout*>(root->getChildByName("BasePanel"));
    // The fatal form of the check is needed wherever the pointer is used next: a wrong type makes
    // dynamic_cast give null, and the lines after it would crash.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getPosition(), Vec2(10, 20));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->getContentSize(), Size(300, 200));
    EXPECT_FLOAT_EQ(panel->getScaleY(), 3);
    EXPECT_FLOAT_EQ(panel->getRotation(), 15);
    EXPECT_EQ(panel->getOpacity(), 128);
    EXPECT_EQ(panel->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 90);
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_EQ(panel->getLocalZOrder(), 5);

    auto* title = dynamic_cast<Text*>(panel->getChildByName("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_FLOAT_EQ(title->getFontSize(), 40);
    EXPECT_EQ(title->getTextColor(), Color4B(1, 2, 3, 4));
    EXPECT_EQ(title->getOutlineSize(), 3);
    // The file gives this colour three numbers, so the alpha is filled in as 255; the text colour
    // above has four and keeps its own alpha of 4.
    EXPECT_EQ(title->getOutlineColor(), Color4B(5, 6, 7, 255));
    EXPECT_EQ(title->getShadowOffset(), Size(2, -3));
    EXPECT_FLOAT_EQ(title->getLetterSpacing(), -2);
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlign::CENTER);
    EXPECT_FALSE(title->isVisible());

    auto* button = dynamic_cast<Button*>(panel->getChildByName("OkButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getTitleText(), "OK");
    auto* bar = dynamic_cast<LoadingBar*>(panel->getChildByName("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100) << "kept within 0..100";
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    auto* list = dynamic_cast<ScrollView*>(panel->getChildByName("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 500));
    EXPECT_TRUE(list->isClippingEnabled()) << "a scroll view clips unless its file says not";
    // Children listed under a scroll view go into its inner container, the part that moves, so Row
    // is looked up there and not on the list itself.
    EXPECT_NE(list->getInnerContainer()->getChildByName("Row"), nullptr);
    EXPECT_TRUE(logContains("missing.png")) << "a missing picture is reported, not fatal";
}

// Each case is refused with null and a log line that holds both the file name and the reason.
// Where a node has a name the reason gives it, so that the faulty widget can be found in a large
// layout.
TEST_F(LayoutReaderTest, BadFilesGiveNullAndALogLineWithFileAndReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"{ nope", "not valid JSON"},
        {R"({"nodes": {}})", "no \"root\""},
        {R"({"root": {"name": "A"}})", "\"type\" is missing"},
        {R"({"root": {"type": "Gizmo", "name": "A"}})", "unknown type \"Gizmo\""},
        {R"({"root": {"type": "Node", "name": "A", "position": [1]}})",
         "node \"A\": \"position\" must be an array of 2 numbers"},
        {R"({"root": {"type": "Node", "children": [{"type": "Text", "name": "T", "fontSize": "big"}]}})",
         "node \"T\": \"fontSize\" must be a number"},
        {R"({"root": {"type": "Node", "opacity": 300}})", "0..255"},
        {R"({"root": {"type": "Node", "children": {}}})", "\"children\" must be an array"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutReader::loadFromString(c.json, "Broken.csb"), nullptr) << c.json;
        // Stops the test before back() is called on an empty list. The reason has to be in the
        // newest line, since lines of earlier cases are still in the log.
        ASSERT_FALSE(logLines().empty());
        EXPECT_NE(logLines().back().find("Broken.csb"), std::string::npos) << logLines().back();
        EXPECT_NE(logLines().back().find(c.reason), std::string::npos) << logLines().back();
    }
    EXPECT_EQ(LayoutReader::load("NoSuchLayout.csb"), nullptr);
    EXPECT_TRUE(logContains("NoSuchLayout.csb: file not found"));

    // Builds well-formed JSON with 101 nodes inside one another, 100 from the loop and one
    // innermost. Every opening has its closing, so the depth is the only ground for refusal.
    std::string deep = R"({"root": )";
    for (int i = 0; i < 100; ++i) {
        deep += R"({"type": "Node", "children": [)";
    }
    deep += R"({"type": "Node"})";
    for (int i = 0; i < 100; ++i) {
        deep += "]}";
    }
    deep += "}";
    EXPECT_EQ(LayoutReader::loadFromString(deep, "Deep.csb"), nullptr);
    EXPECT_TRUE(logContains("nested deeper"));
}

class ScrollViewTest : public UiFixture {
protected:
    // A 200 x 300 view at (100, 100) onto a 200 x 1300 list, with a button near its top.
    void SetUp() override {
        // The base set-up has to run first, because it makes the scene that the view is added to
        // below.
        UiFixture::SetUp();
        m_view = ScrollView::create();
        m_view->setContentSize(Size(200, 300));
        m_view->setPosition(100, 100);
        m_view->setInnerContainerSize(Size(200, 1300));
        m_button = Button::create();
        m_button->setContentSize(Size(200, 100));
        // The y axis points up, so the top of the list is at 1300. A button 100 high centred on
        // 1250 reaches from 1200 to 1300, right up to it.
        m_button->setPosition(100, 1250);
        m_button->addClickEventListener([this](Ref*) { ++m_clicks; });
        m_view->addChild(m_button);
        scene()->addChild(m_view);
    }
    ScrollView* m_view = nullptr;
    Button* m_button = nullptr;
    int m_clicks = 0;
};

TEST_F(ScrollViewTest, PercentagesRunFromTopToBottom) {
    // The position is that of the list's bottom edge within the view. At the top it is 300 - 1300
    // = -1000, and at the bottom it is 0.
    EXPECT_FLOAT_EQ(m_view->getInnerContainerPosition().y, -1000) << "starts at the top";
    m_view->jumpToPercentVertical(100);
    EXPECT_FLOAT_EQ(m_view->getInnerContainerPosition().y, 0);
    m_view->jumpToPercentVertical(25);
    // A quarter of the 1000 that can be scrolled: -1000 + 250 = -750.
    EXPECT_FLOAT_EQ(m_view->getInnerContainerPosition().y, -750);
    EXPECT_NEAR(m_view->getScrolledPercentVertical(), 25, 1e-3);
    // A percentage below the range is held at 0, so the list cannot be sent past its top.
    m_view->jumpToPercentVertical(-50);
    EXPECT_FLOAT_EQ(m_view->getScrolledPercentVertical(), 0);
}

TEST_F(ScrollViewTest, ScrollToPercentTakesItsTimeAndEasesOut) {
    m_view->scrollToPercentVertical(100, 1.0f, true);
    step(30); // half the time
    float halfway = m_view->getInnerContainerPosition().y;
    // At an even speed the list would be at -500 by now. A greater value means that it has covered
    // more of the way up to 0.
    EXPECT_GT(halfway, -500) << "eased: more than half the way after half the time";
    EXPECT_LT(halfway, 0);
    // With the 30 before, this makes 61 frames, one more than the second needs, so that rounding
    // in the frame times cannot leave the scroll unfinished.
    step(31);
    EXPECT_FLOAT_EQ(m_view->getInnerContainerPosition().y, 0);
    EXPECT_FALSE(m_view->isAutoScrolling());

    m_view->scrollToPercentVertical(0, 1.0f, false);
    step(30);
    // The tolerance of 20 is a little more than one frame of travel, 1000 / 60 or about 16.7.
    EXPECT_NEAR(m_view->getInnerContainerPosition().y, -500, 20) << "even speed";
}

TEST_F(ScrollViewTest, DraggingScrollsAndTakesTheTouchFromAButton) {
    // A fixed world point, worked out once. The moves below are measured from it and do not follow
    // the button when the list scrolls.
    Vec2 onButton = m_button->convertToWorldSpace(Vec2(100, 50));
    touchBegan(onButton);
    EXPECT_TRUE(m_button->isHighlighted());
    touchMoved(onButton + Vec2(0, 5));
    EXPECT_TRUE(m_button->isHighlighted()) << "small moves are still a tap";
    touchMoved(onButton + Vec2(0, 60));
    EXPECT_FALSE(m_button->isHighlighted());
    EXPECT_TRUE(m_view->isDragging());
    // The finger comes back to 20 from its start, yet letting go there is still no click: once the
    // drag has taken the touch, the button does not get it back.
    touchMoved(onButton + Vec2(0, 20));
    touchEnded(onButton + Vec2(0, 20));
    EXPECT_EQ(m_clicks, 0) << "a drag is no click";
    EXPECT_GT(m_view->getInnerContainerPosition().y, -1000);

    // Finds the button's centre again at its scrolled place, and shows that a lost press does not
    // keep the button from taking the next tap.
    tapNode(m_button);
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(ScrollViewTest, BounceLetsTheContentPastItsEndAndBack) {
    Vec2 start(200, 250);
    touchBegan(start);
    // A short move first, to get the drag going, and then the long pull.
    touchMoved(start + Vec2(0, -20));
    touchMoved(start + Vec2(0, -120)); // pull down past the top
    EXPECT_FLOAT_EQ(m_view->getInnerContainerPosition().y, -1000) << "bounce off: stops at the end";
    touchEnded(start + Vec2(0, -120));

    // The same gesture again, now with bounce on. The list has to go below -1000 while it is held
    // and return once it is let go.
    m_view->setBounceEnabled(true);
    touchBegan(start);
    touchMoved(start + Vec2(0, -20));
    touchMoved(start + Vec2(0, -120));
    EXPECT_LT(m_view->getInnerContainerPosition().y, -1000);
    touchEnded(start + Vec2(0, -120));
    // The extra 0.05 s is three frames, so the check falls after the way back has ended.
    stepSeconds(ScrollView::BOUNCE_BACK_TIME + 0.05f);
    EXPECT_FLOAT_EQ(m_view->getInnerContainerPosition().y, -1000);
}

TEST_F(ScrollViewTest, ClippedPartOfTheListTakesNoTouches) {
    m_view->jumpToPercentVertical(100); // the button's row is far above the view now
    // The tap is aimed at the button's real place in the world, so it would hit if the view did
    // not clip.
    tapNode(m_button);
    EXPECT_EQ(m_clicks, 0);
}

} // namespace
