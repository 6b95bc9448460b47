/*
 * Checks how the window manager stacks, opens, blocks and closes windows. Showing a window places
 * it on a base layer in the running scene, above a dim layer that swallows touches, and slides its
 * content in after a delay. Closing takes the window off the count at once, but it stays on screen
 * until its slide out ends and its follow-up runs. The tests advance time by frames and look at
 * positions, z-orders, clicks and callbacks in between. The manager is a singleton that outlives a
 * scene, so windows of a replaced scene are covered too.
 */
#include "Classes/TQSwallowsTouchesLayer.h"
#include "Classes/TQWindow.h"
#include "Classes/TQWindowsManager.h"
#include "ClassesFixture.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

// A window whose content is a 200 x 100 panel with a button filling it, drawn at (260, 700)
// of the 1400-high layout space.
class TestWindow : public TQWindow {
public:
    static TestWindow* create(bool defaults = true) {
        auto* window = new TestWindow();
        // Must be set before init(), which chooses the base initialisation by it.
        window->m_defaults = defaults;
        if (!window->init()) {
            delete window;
            return nullptr;
        }
        // From here the node tree keeps the window alive. A test that reads a window after the
        // manager has removed it must retain it first.
        window->autorelease();
        return window;
    }
    bool init() override {
        // Without defaults the call skips TQWindow::init() and goes straight to Layer::init(), so
        // the window keeps the bare member values: not touchable, and animation kind none.
        if (m_defaults ? !TQWindow::init() : !Layer::init()) {
            return false;
        }
        auto* panel = ui::Layout::create();
        panel->setContentSize(Size(200, 100));
        panel->setPosition(260, 700);
        button = ui::Button::create();
        button->setContentSize(Size(200, 100));
        button->setPosition(100, 50);
        button->addClickEventListener([this](Ref*) { ++clicks; });
        panel->addChild(button);
        setContentNode(panel);
        return true;
    }
    // The window's touch target in world space once it has opened: panel centre.
    Vec2 centre() const { return getContentNode()->convertToWorldSpace(Vec2(100, 50)); }
    // Borrowed: the panel owns the button as its child, so the pointer is good only while the
    // content tree lives.
    ui::Button* button = nullptr;
    int clicks = 0;

private:
    bool m_defaults = true;
};

// The wait in openFully() uses the longer delay of 0.4 s, which applies when other windows are
// closing, plus 0.62 s of movement and 0.05 s of slack. It therefore also covers the short delay
// of 0.1 s.
class WindowsManagerTest : public ClassesFixture {
protected:
    static TQWindowsManager* manager() { return TQWindowsManager::getInstance(); }
    // Opening: delay plus 0.4 + 0.12 + 0.1 s of movement.
    void openFully() { stepSeconds(0.4f + 0.62f + 0.05f); }
};

TEST_F(WindowsManagerTest, ZOrdersOfBaseLayerDimLayerAndWindows) {
    auto* first = TestWindow::create();
    first->showWindow();
    Node* base = scene()->getChildByTag(TQWindowsManager::BASE_LAYER_TAG);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(first->getParent(), base);
    // With no window open the z-order is 50 + 1. The dim layer at 1 stays below every window.
    EXPECT_EQ(first->getLocalZOrder(), 51);
    Node* dim = base->getChildByTag(TQWindowsManager::DIM_LAYER_TAG);
    ASSERT_NE(dynamic_cast<TQSwallowsTouchesLayer*>(dim), nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), 1);

    // Windows record no z-order of their own when added, so the next one gets 50 + 11.
    auto* second = TestWindow::create();
    // The second argument says whether the other windows are closed, the third whether touches
    // below are blocked. Here the first window stays open underneath.
    manager()->showWindowWithCloseOthers(second, false, true);
    EXPECT_EQ(second->getLocalZOrder(), 61);
    EXPECT_TRUE(logContains("[Windows topZOrder] = 50"));

    // A recorded z-order above 50 counts.
    second->setLocalZOrder(70);
    auto* third = TestWindow::create();
    manager()->showWindowWithCloseOthers(third, false, true);
    // The recorded 70 replaces the base of 50, giving 70 + 11 = 81.
    EXPECT_EQ(third->getLocalZOrder(), 81);
    EXPECT_EQ(manager()->getWindowCount(), 3);
}

TEST_F(WindowsManagerTest, BaseLayerGoesAboveEverythingInTheScene) {
    scene()->addChild(Node::create(), 300);
    TestWindow::create()->showWindow();
    // One above the highest sibling: 300 + 1.
    EXPECT_EQ(scene()->getChildByTag(TQWindowsManager::BASE_LAYER_TAG)->getLocalZOrder(), 301);
}

TEST_F(WindowsManagerTest, OpeningWaitsLongerWhenOtherWindowsClose) {
    auto* first = TestWindow::create();
    first->showWindow();
    // Five frames are 0.083 s, just short of the 0.1 s delay; two more make 0.117 s.
    step(5);
    EXPECT_FALSE(first->isVisible()) << "hidden until its 0.1 s delay has passed";
    step(2);
    EXPECT_TRUE(first->isVisible());

    auto* second = TestWindow::create();
    manager()->showWindowWithCloseOthers(second, false, true);
    openFully();
    auto* third = TestWindow::create();
    third->showWindow(); // closes both
    // Windows that are closing no longer count, although they are still on screen.
    EXPECT_EQ(manager()->getWindowCount(), 1);
    // The delay is now 0.4 s: 23 frames are 0.383 s and 25 are 0.417 s.
    step(23);
    EXPECT_FALSE(third->isVisible());
    step(2);
    EXPECT_TRUE(third->isVisible());
}

TEST_F(WindowsManagerTest, ContentSlidesInFromTheTopWithOvershoot) {
    auto* window = TestWindow::create();
    int opened = 0;
    window->setOnOpened([&] { ++opened; });
    window->showWindow();
    Node* content = window->getContentNode();
    float top = Director::getInstance()->getVisibleSize().height + 480;
    // Layout positions refer to a height of 1400 and are scaled to the real one. In a window 1280
    // high, 700 becomes 640.
    float target = 700 * Director::getInstance()->getWinSize().height / 1400;
    step(7); // the 0.1 s delay has passed: the content starts above the screen
    EXPECT_GT(content->getPositionY(), top - 50);

    // Down past the target by 20, back above it by 10, then onto it.
    float lowest = content->getPositionY();
    // The loop index starts at 0 after 7 frames have passed, so index 22 is the 30th frame, 0.5 s
    // after the show.
    int lowestFrame = 0, frame = 0;
    float highestAfter = -1e9f;
    for (; frame < 40; ++frame) {
        step();
        float y = content->getPositionY();
        // Each new lowest point restarts the search for the highest one, so at the end
        // highestAfter holds the peak of the come-back and not the start above the screen.
        if (y < lowest) {
            lowest = y;
            lowestFrame = frame;
            highestAfter = -1e9f;
        }
        highestAfter = std::max(highestAfter, y);
        EXPECT_FLOAT_EQ(content->getPositionX(), 260);
    }
    EXPECT_NEAR(lowest, target - 20, 5);
    EXPECT_NEAR(highestAfter, target + 10, 3);
    // 0.5 s after the show (0.1 s delay, 0.4 s down), the loop starting 7 frames in.
    EXPECT_NEAR(lowestFrame, 22, 1);
    EXPECT_FLOAT_EQ(content->getPositionY(), target);
    EXPECT_EQ(opened, 1);
}

// Each kind of animation: where the content starts, its overshoot and come-back points,
// where it settles and where it leaves to, at the times of the opening and closing moves.
TEST_F(WindowsManagerTest, EachAnimationKindEntersAndLeavesOnItsSide) {
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    const float top = origin.y + visible.height + 480, bottom = origin.y - 480;
    const float right = origin.x + visible.width + 640, left = origin.x - 640;
    const Vec2 p(260, 700 * director->getWinSize().height / 1400);
    struct Case {
        WINDOW_ANIM kind;
        Vec2 start, overshoot, back, end;
    };
    // The overshoot lies beyond the target in the direction of travel, so its sign changes with
    // the side. Coming from the right, x runs past 260 to 240, returns to 270 and settles at 260.
    const Case cases[] = {
        {WINDOW_ANIM_TOP, {p.x, top}, {p.x, p.y - 20}, {p.x, p.y + 10}, {p.x, top}},
        {WINDOW_ANIM_RIGHT, {right, p.y}, {p.x - 20, p.y}, {p.x + 10, p.y}, {right, p.y}},
        {WINDOW_ANIM_LEFT, {left, p.y}, {p.x + 20, p.y}, {p.x - 10, p.y}, {left, p.y}},
        {WINDOW_ANIM_BOTTOM, {p.x, bottom}, {p.x, p.y + 20}, {p.x, p.y - 10}, {p.x, bottom}},
    };
    // Steps of 1 ms let the checks fall almost exactly on the joints between the moves; whole
    // frames would miss them by up to 16 ms.
    const float dt = 0.001f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* window = TestWindow::create();
        window->setAnims(c.kind);
        window->showWindow();
        Node* content = window->getContentNode();
        stepSeconds(0.1f + 0.002f, dt); // the opening delay, then 2 ms of the slide in
        // Two milliseconds into the slide the content has already moved a little, hence the wide
        // tolerance.
        EXPECT_NEAR(content->getPositionX(), c.start.x, 10);
        EXPECT_NEAR(content->getPositionY(), c.start.y, 10);
        // Completes the 0.4 s slide. The next two waits cover the come-back of 0.12 s and the
        // settling of 0.1 s.
        stepSeconds(0.4f - 0.002f, dt);
        EXPECT_NEAR(content->getPositionX(), c.overshoot.x, 1);
        EXPECT_NEAR(content->getPositionY(), c.overshoot.y, 1);
        stepSeconds(0.12f, dt);
        EXPECT_NEAR(content->getPositionX(), c.back.x, 1);
        EXPECT_NEAR(content->getPositionY(), c.back.y, 1);
        stepSeconds(0.1f + 0.01f, dt);
        EXPECT_NEAR(content->getPositionX(), p.x, 0.01);
        EXPECT_NEAR(content->getPositionY(), p.y, 0.01);

        // A value that no case ends at, so it shows that the follow-up has not run yet.
        Vec2 leftAt(-1, -1);
        // The position is read inside the follow-up, at the moment the closing slide has ended.
        window->setOnClosed([&](Node*) { leftAt = content->getPosition(); });
        window->closeWindow();
        stepSeconds(0.2f, dt);
        EXPECT_EQ(leftAt, Vec2(-1, -1)) << "still sliding out after 0.2 s";
        stepSeconds(0.03f, dt);
        EXPECT_NEAR(leftAt.x, c.end.x, 0.01) << "gone after 0.22 s";
        EXPECT_NEAR(leftAt.y, c.end.y, 0.01);
        // The next round relies on this: a window still closing would stretch its opening delay
        // from 0.1 s to 0.4 s and shift every checkpoint.
        EXPECT_FALSE(manager()->hasWindowsShowed());
    }
}

TEST_F(WindowsManagerTest, KindNoneOpensAndClosesInPlaceAtOnce) {
    auto* window = TestWindow::create();
    window->setAnims(WINDOW_ANIM_NONE);
    int opened = 0, closed = 0;
    window->setOnOpened([&] { ++opened; });
    window->setOnClosed([&](Node*) { ++closed; });
    window->showWindow(); // the manager's default kind is none
    // The opening delay applies even without an animation.
    stepSeconds(0.1f + 0.02f);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(window->isVisible());
    // With no movement the position is not scaled to the screen height either; it keeps the
    // layout's 700.
    EXPECT_EQ(window->getContentNode()->getPosition(), Vec2(260, 700)) << "left where it is";
    window->closeWindow();
    // No frame has passed since the call: without a slide the follow-up runs inside closeWindow().
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager()->hasWindowsShowed());
}

TEST_F(WindowsManagerTest, DimLayerDimsAndTheBlockerOfAnUntouchableWindowIsInvisible) {
    auto* lower = TestWindow::create();
    lower->showWindow();
    TQSwallowsTouchesLayer* dim = manager()->getDimLayer();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 100);
    EXPECT_EQ(dim->getColor(), Color3B::BLACK);
    EXPECT_EQ(dim->getContentSize(), Director::getInstance()->getWinSize());

    manager()->showWindowWithCloseOthers(TestWindow::create(), false, true);
    TQSwallowsTouchesLayer* blocker = nullptr;
    // The blocker is a child of the lower window itself. At z-order 100 it lies above the content,
    // so it catches touches before the button does.
    for (Node* child : lower->getChildren()) {
        if (auto* layer = dynamic_cast<TQSwallowsTouchesLayer*>(child)) {
            blocker = layer;
            EXPECT_EQ(child->getLocalZOrder(), 100);
        }
    }
    ASSERT_NE(blocker, nullptr);
    // Fully transparent, so the lower window is not darkened by its own blocker.
    EXPECT_EQ(blocker->getOpacity(), 0);
}

TEST_F(WindowsManagerTest, StillShowingWhileClosingThenRemoved) {
    auto* window = TestWindow::create();
    // The manager removes the window after closing. This reference keeps it alive for the checks
    // on its parent, and the release at the end balances it.
    window->retain();
    window->showWindow();
    openFully();
    int followUps = 0;
    window->setOnClosed([&](Node* closed) {
        EXPECT_EQ(closed, window);
        ++followUps;
    });
    window->closeWindow();
    window->closeWindow(); // a second tap on close changes nothing
    // The two queries differ during the slide: the count covers open windows only, while
    // hasWindowsShowed() also covers closing ones.
    EXPECT_EQ(manager()->getWindowCount(), 0);
    EXPECT_TRUE(manager()->hasWindowsShowed());
    step(12);
    EXPECT_TRUE(manager()->hasWindowsShowed()) << "0.2 s into the 0.22 s closing";
    EXPECT_EQ(followUps, 0);
    // 14 frames in all are 0.233 s, just past the 0.22 s slide.
    step(2);
    EXPECT_FALSE(manager()->hasWindowsShowed());
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(window->getParent(), nullptr);
    Node* base = scene()->getChildByTag(TQWindowsManager::BASE_LAYER_TAG);
    // The dim layer leaves with the last window, but the base layer stays in the scene for the
    // next show.
    EXPECT_EQ(base->getChildByTag(TQWindowsManager::DIM_LAYER_TAG), nullptr);
    // Half a second more would expose a follow-up that runs twice, for example once for each close
    // call.
    step(30);
    EXPECT_EQ(followUps, 1);
    window->release();
}

TEST_F(WindowsManagerTest, TwoWindowsClosingInOneFrameEachRunTheirFollowUpOnce) {
    auto* lower = TestWindow::create();
    auto* upper = TestWindow::create();
    lower->showWindow();
    manager()->showWindowWithCloseOthers(upper, false, true);
    openFully();
    std::vector<std::string> followUps;
    lower->setOnClosed([&](Node*) { followUps.push_back("lower"); });
    // Closes again from inside a follow-up, while the manager is still finishing the first round.
    // Neither window may be finished a second time.
    upper->setOnClosed([&](Node*) {
        followUps.push_back("upper");
        manager()->closeAllWindows(); // a follow-up that closes again finds nothing open
    });
    manager()->closeAllWindows();
    stepSeconds(1);
    EXPECT_EQ(followUps.size(), 2u);
    // Each is counted by name, since the order in which the two finish is not fixed here.
    EXPECT_EQ(std::count(followUps.begin(), followUps.end(), "lower"), 1);
    EXPECT_EQ(std::count(followUps.begin(), followUps.end(), "upper"), 1);
    EXPECT_FALSE(manager()->hasWindowsShowed());
}

TEST_F(WindowsManagerTest, ClosingDuringTheOpeningDelayStillFinishes) {
    auto* window = TestWindow::create();
    window->retain();
    int followUps = 0;
    window->setOnClosed([&](Node*) { ++followUps; });
    window->showWindow();
    // Two frames are 0.033 s, so the window is still hidden and its opening has not begun to move.
    step(2);
    window->closeWindow();
    stepSeconds(1);
    EXPECT_EQ(followUps, 1);
    EXPECT_FALSE(manager()->hasWindowsShowed());
    EXPECT_FALSE(window->isVisible()) << "the cancelled opening does not show it";
    window->release();
}

TEST_F(WindowsManagerTest, ClosingDuringTheSlideStopsItWhereItIs) {
    auto* window = TestWindow::create();
    window->retain();
    int opened = 0;
    window->setOnOpened([&] { ++opened; });
    window->showWindow();
    stepSeconds(0.1f + 0.2f); // half-way down the first 0.4 s of the slide
    Node* content = window->getContentNode();
    float y = content->getPositionY();
    window->closeWindow();
    // From there it only goes back up: the opening no longer pulls it down.
    for (int frame = 0; frame < 12; ++frame) {
        // Twelve frames are 0.2 s, inside the 0.22 s slide out, so the window is still in place
        // throughout. If the opening move kept running beside the closing one, y would drop in
        // some frame.
        step();
        EXPECT_GT(content->getPositionY(), y) << "frame " << frame;
        y = content->getPositionY();
    }
    stepSeconds(1);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(manager()->hasWindowsShowed());
    window->release();

    // Closed without the manager keeping it (its opener removes it): the slide stays stopped
    // after the closing slide, so the content does not come back and never reports opened.
    auto* kept = TestWindow::create();
    kept->setOnOpened([&] { ++opened; });
    kept->showWindow();
    stepSeconds(0.1f + 0.2f);
    // With false the manager leaves the window in the tree after its slide, so it can be read
    // below without being retained.
    manager()->closeWindowWithCleanup(kept, false);
    stepSeconds(1);
    EXPECT_EQ(opened, 0);
    // A full second later the content still rests above the screen, so nothing of the opening
    // sequence resumed.
    EXPECT_GT(kept->getContentNode()->getPositionY(), Director::getInstance()->getWinSize().height);
}

TEST_F(WindowsManagerTest, ReusedBaseLayerIsRaisedAboveANodeAddedAfterTheFirstWindow) {
    auto* first = TestWindow::create();
    first->showWindow();
    openFully();
    first->closeWindow();
    stepSeconds(0.3f);
    Node* base = scene()->getChildByTag(TQWindowsManager::BASE_LAYER_TAG);
    ASSERT_NE(base, nullptr);
    // Lies above the base layer as the first window left it. Unless the layer is raised at the
    // next show, the new window would open behind this node.
    scene()->addChild(Node::create(), base->getLocalZOrder() + 20); // e.g. an effect layer
    TestWindow::create()->showWindow();
    // The same layer is raised, not a second one created.
    EXPECT_EQ(scene()->getChildByTag(TQWindowsManager::BASE_LAYER_TAG), base);
    for (Node* node : scene()->getChildren()) {
        if (node != base) {
            EXPECT_LT(node->getLocalZOrder(), base->getLocalZOrder());
        }
    }
}

TEST_F(WindowsManagerTest, OnlyTheTopWindowAndNothingBelowTakesTouches) {
    auto* sceneButton = ui::Button::create();
    sceneButton->setContentSize(Size(720, 1280));
    sceneButton->setPosition(360, 640);
    int sceneClicks = 0;
    sceneButton->addClickEventListener([&](Ref*) { ++sceneClicks; });
    scene()->addChild(sceneButton);

    auto* lower = TestWindow::create();
    lower->showWindow();
    openFully();
    auto* upper = TestWindow::create();
    // The panels are 200 wide and their positions 200 apart, so they do not overlap and a tap on
    // one cannot hit the other.
    upper->getContentNode()->setPositionX(460); // beside the lower one
    manager()->showWindowWithCloseOthers(upper, false, true);
    openFully();
    EXPECT_FALSE(lower->isWindowTouchable());

    // Three taps, one click: the lower window's blocker and the dim layer swallow the other two.
    tap(lower->centre());
    tap(upper->centre());
    tap(Vec2(20, 20)); // dimmed scene
    EXPECT_EQ(lower->clicks, 0);
    EXPECT_EQ(upper->clicks, 1);
    EXPECT_EQ(sceneClicks, 0);

    upper->closeWindow();
    // The flag returns as soon as closing starts, but that alone does not let touches through
    // while the upper window is sliding out.
    EXPECT_TRUE(lower->isWindowTouchable());
    tap(lower->centre());
    EXPECT_EQ(lower->clicks, 0) << "the closing window still blocks until it has gone";
    stepSeconds(0.3f);
    tap(lower->centre());
    EXPECT_EQ(lower->clicks, 1);
    // The upper window has gone; the dim layer stays under the lower one.
    ASSERT_NE(manager()->getDimLayer(), nullptr);
    EXPECT_TRUE(manager()->getDimLayer()->isVisible());
    EXPECT_LT(manager()->getDimLayer()->getLocalZOrder(), lower->getLocalZOrder());
    tap(Vec2(20, 20));
    EXPECT_EQ(sceneClicks, 0);

    lower->closeWindow();
    stepSeconds(0.3f);
    EXPECT_FALSE(manager()->hasWindowsShowed());
    EXPECT_EQ(manager()->getDimLayer(), nullptr);
    tap(Vec2(20, 20));
    EXPECT_EQ(sceneClicks, 1) << "the dim layer leaves with the last window";
}

TEST_F(WindowsManagerTest, WithoutBlockingTheSceneStaysTouchable) {
    auto* sceneButton = ui::Button::create();
    sceneButton->setContentSize(Size(100, 100));
    sceneButton->setPosition(50, 50);
    int sceneClicks = 0;
    sceneButton->addClickEventListener([&](Ref*) { ++sceneClicks; });
    scene()->addChild(sceneButton);
    // Passing false as the last argument shows the window without blocking, so the tap reaches the
    // button in the scene.
    manager()->showWindowWithCloseOthers(TestWindow::create(), true, false);
    openFully();
    tap(Vec2(50, 50));
    EXPECT_EQ(sceneClicks, 1);
}

TEST_F(WindowsManagerTest, CloseTopWithNoWindowOpenDoesNothing) {
    manager()->closeWindow();
    manager()->closeAllWindows();
    EXPECT_EQ(manager()->getWindowCount(), 0);
    EXPECT_FALSE(manager()->hasWindowsShowed());
}

TEST_F(WindowsManagerTest, WindowsOfAReplacedSceneAreDroppedAtTheNextShow) {
    auto* old = TestWindow::create();
    // The window is read after its scene has been replaced and the manager has dropped it, so the
    // test holds its own reference.
    old->retain();
    int followUps = 0;
    old->setOnClosed([&](Node*) { ++followUps; });
    old->showWindow();
    openFully();
    manager()->closeAllWindows(); // as a screen does before replacing the scene
    Director::getInstance()->replaceScene(Scene::create());
    // The new scene takes over during the next frame, not inside replaceScene(). The step comes
    // before the 0.22 s closing slide can end, which is why the follow-up has not run.
    step();
    EXPECT_FALSE(manager()->hasWindowsShowed())
        << "the old scene's windows do not hold the new one";
    EXPECT_EQ(manager()->getWindowCount(), 0);

    auto* fresh = TestWindow::create();
    fresh->showWindow();
    // The show is what detaches the old window from its former layer.
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(manager()->getWindowCount(), 1);
    // Back to 50 + 1: the old window does not count as one below.
    EXPECT_EQ(fresh->getLocalZOrder(), 51);
    Scene* running = Director::getInstance()->getRunningScene();
    // The parent chain is window, base layer, scene.
    EXPECT_EQ(fresh->getParent()->getParent(), running);
    stepSeconds(1);
    EXPECT_EQ(followUps, 0) << "dropped without animation";
    old->release();
}

TEST_F(WindowsManagerTest, TopZOrderForgetsTheWindowsOfAReplacedScene) {
    auto* window = TestWindow::create();
    window->showWindow();
    openFully();
    EXPECT_GT(manager()->getTopZOrder(), 50);
    Director::getInstance()->replaceScene(Scene::create());
    step();
    // Back to the starting value of 50, without any show or close in between to clear the old
    // window.
    EXPECT_EQ(manager()->getTopZOrder(), 50);
}

TEST_F(WindowsManagerTest, WindowWithoutDefaultsGetsNoBlockerUntilMadeTouchable) {
    auto* lower = TestWindow::create(false);
    EXPECT_FALSE(lower->isWindowTouchable());
    EXPECT_EQ(lower->getOpenAnim(), WINDOW_ANIM_NONE);
    // The default is read during the show and belongs to the shared manager, so it is put back
    // right after. Otherwise the second window would slide in as well.
    manager()->setDefaultAnim(WINDOW_ANIM_RIGHT);
    lower->showWindow();
    EXPECT_EQ(lower->getOpenAnim(), WINDOW_ANIM_RIGHT) << "kind 0 takes the default";
    manager()->setDefaultAnim(WINDOW_ANIM_NONE);
    openFully();
    // Lower stays "untouchable" but has no blocker, so its button still answers.
    manager()->showWindowWithCloseOthers(TestWindow::create(), false, false);
    openFully();
    // Moves the upper content away from the lower centre, so that the tap there meets only the
    // lower window.
    manager()->getTopWindow()->getContentNode()->setPositionX(600);
    tap(lower->centre());
    EXPECT_EQ(lower->clicks, 1);
}

} // namespace
