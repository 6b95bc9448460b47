/*
 * Tests how widgets answer touches: press, release, cancel, hit area, stacking, and removal from
 * within a handler. Most tests build their widgets with one helper, whose listeners write each
 * event as a word into m_events, so that a whole touch can be compared as a list. Widgets made
 * this way share that list, and a test that must tell two apart keeps a count of its own.
 */
#include "UiFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetTouchTest : public UiFixture {
protected:
    // A 100 x 50 touchable widget whose bottom-left corner is at (100, 100).
    Widget* addWidget(Node* parent) {
        Widget* widget = Widget::create();
        widget->setContentSize(Size(100, 50));
        // The position is that of the centre: 150 - 50 and 125 - 25 give the corner at (100, 100).
        widget->setPosition(150, 125);
        widget->setTouchEnabled(true);
        widget->addClickEventListener([this](Ref*) { m_events.push_back("click"); });
        widget->addTouchEventListener([this](Ref*, TouchEventType type) {
            // Indexed by the value of the event type, so the words must stay in the order of that
            // enum.
            const char* names[] = {"began", "moved", "ended", "canceled"};
            m_events.push_back(names[static_cast<int>(type)]);
        });
        parent->addChild(widget);
        return widget;
    }
    std::vector<std::string> m_events;
};

TEST_F(WidgetTouchTest, ReleaseInsideClicksAndReleaseOutsideCancels) {
    Widget* widget = addWidget(scene());
    touchBegan({110, 110});
    EXPECT_TRUE(widget->isHighlighted());
    // Another point than the press, but still within x 100..200 and y 100..150, so it counts as a
    // click. The click comes after "ended".
    touchEnded({190, 140});
    EXPECT_FALSE(widget->isHighlighted());
    EXPECT_EQ(m_events, (std::vector<std::string>{"began", "ended", "click"}));

    m_events.clear();
    touchBegan({110, 110});
    touchMoved({300, 300});
    EXPECT_FALSE(widget->isHighlighted()) << "leaving the widget releases the press";
    touchEnded({300, 300});
    EXPECT_EQ(m_events, (std::vector<std::string>{"began", "moved", "canceled"}));
}

TEST_F(WidgetTouchTest, HitTestUsesTheContentRectangleInWorldSpace) {
    Node* parent = Node::create();
    parent->setPosition(200, 300);
    parent->setScale(2);
    scene()->addChild(parent);
    // The parent doubles the widget's local corner (100, 100) and adds its own position: 200 + 200
    // = 400 and 300 + 200 = 500. The size doubles to 200 x 100.
    Widget* widget = addWidget(parent);
    // World rectangle: x 400..600, y 500..600.
    EXPECT_TRUE(widget->hitTest({401, 501}));
    EXPECT_TRUE(widget->hitTest({599, 599}));
    EXPECT_FALSE(widget->hitTest({399, 550}));
    EXPECT_FALSE(widget->hitTest({500, 601}));
}

TEST_F(WidgetTouchTest, DisabledHiddenOrClippedWidgetsTakeNoTouch) {
    Widget* widget = addWidget(scene());
    widget->setEnabled(false);
    tap({150, 125});
    // Enabled again before it is hidden, so that the second tap tests visibility alone.
    widget->setEnabled(true);
    widget->setVisible(false);
    tap({150, 125});
    EXPECT_TRUE(m_events.empty());

    // Inside a clipping layout that covers only its left half.
    m_events.clear();
    Layout* clip = Layout::create();
    // The widget spans x 100..200 and the layout ends at 150, so 140 is inside both and 180 only
    // inside the widget. The first widget is still hidden and cannot answer in its place.
    clip->setContentSize(Size(150, 400));
    clip->setClippingEnabled(true);
    scene()->addChild(clip);
    Widget* clipped = addWidget(clip);
    tap({140, 125});
    EXPECT_EQ(m_events, (std::vector<std::string>{"began", "ended", "click"}));
    m_events.clear();
    tap({180, 125});
    EXPECT_TRUE(m_events.empty()) << "the right half is clipped away";
    EXPECT_FALSE(clipped->isHighlighted());
}

TEST_F(WidgetTouchTest, TopWidgetSwallowsTheTouch) {
    Widget* below = addWidget(scene());
    // Added later at the same place, so it lies on top. Once its touch is turned off, the same tap
    // reaches the one below.
    Widget* above = addWidget(scene());
    int belowClicks = 0;
    below->addClickEventListener([&](Ref*) { ++belowClicks; });
    tap({150, 125});
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(m_events.back(), "click");
    above->setTouchEnabled(false);
    tap({150, 125});
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(WidgetTouchTest, ClickHandlerMayRemoveItsOwnWidget) {
    Widget* widget = addWidget(scene());
    // The widget leaves its parent while its own tap is still being handled, so the touch code
    // must cope with losing it midway.
    widget->addClickEventListener([this](Ref* sender) {
        static_cast<Node*>(sender)->removeFromParent();
        m_events.push_back("removed");
    });
    tap({150, 125});
    step();
    EXPECT_EQ(m_events.back(), "removed");
    EXPECT_TRUE(scene()->getChildren().empty());
    tap({150, 125}); // nothing left to answer; must not touch freed memory
}

TEST_F(WidgetTouchTest, WidgetTakenOutWithCleanupTakesTouchesAgainWhenAddedBack) {
    Widget* widget = addWidget(scene());
    // Holds the widget between parents: removal gives up the scene's reference, which could be the
    // last one. The release follows once the scene holds it again.
    widget->retain();
    widget->removeFromParentAndCleanup(true);
    scene()->addChild(widget);
    widget->release();
    tap({150, 125});
    EXPECT_EQ(m_events.back(), "click");
}

TEST_F(WidgetTouchTest, ButtonGrowsWhilePressedWithThePressedActionOn) {
    Button* button = Button::create();
    button->setContentSize(Size(100, 50));
    button->setPosition(150, 125);
    button->setScale(0.5f);
    button->setPressedActionEnabled(true);
    scene()->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    touchBegan({150, 125});
    // The growth is a tenth of the button's own scale, 0.5 * 1.1 = 0.55, and not a fixed step
    // added to it. Release must bring back exactly 0.5.
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.55f);
    touchEnded({150, 125});
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    EXPECT_EQ(clicks, 1);

    button->setEnabled(false);
    EXPECT_FALSE(button->isBright());
    tap({150, 125});
    // Still 1 from the tap before: a disabled button adds no click.
    EXPECT_EQ(clicks, 1);
}

} // namespace
