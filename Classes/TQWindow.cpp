#include "Classes/TQWindow.h"

#include "Classes/TQSwallowsTouchesLayer.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/ui/LayoutReader.h"

using engine::Vec2;

namespace {

// Where content of kind `anim` enters from and leaves to, keeping the other coordinate of
// `at`. The extents are those of the engine's visible rectangle.
Vec2 offscreenPosition(WINDOW_ANIM anim, const Vec2& at) {
    engine::Director* director = engine::Director::getInstance();
    Vec2 origin = director->getVisibleOrigin();
    engine::Size size = director->getVisibleSize();
    switch (anim) {
    case WINDOW_ANIM_TOP:
        return Vec2(at.x, origin.y + size.height + 480);
    case WINDOW_ANIM_RIGHT:
        return Vec2(origin.x + size.width + 640, at.y);
    case WINDOW_ANIM_LEFT:
        return Vec2(origin.x - 640, at.y);
    case WINDOW_ANIM_BOTTOM:
        return Vec2(at.x, origin.y - 480);
    default:
        return at;
    }
}

// Unit vector of the opening movement of kind `anim`.
Vec2 travelDirection(WINDOW_ANIM anim) {
    switch (anim) {
    case WINDOW_ANIM_TOP:
        return Vec2(0, -1);
    case WINDOW_ANIM_RIGHT:
        return Vec2(-1, 0);
    case WINDOW_ANIM_LEFT:
        return Vec2(1, 0);
    case WINDOW_ANIM_BOTTOM:
        return Vec2(0, 1);
    default:
        return Vec2::ZERO;
    }
}

bool isMovingAnim(WINDOW_ANIM anim) {
    return anim >= WINDOW_ANIM_TOP && anim <= WINDOW_ANIM_BOTTOM;
}

} // namespace

bool TQWindow::init() {
    if (!Layer::init()) {
        return false;
    }
    m_windowSize = engine::Director::getInstance()->getWinSize();
    m_contentNode.reset();
    m_onOpened = nullptr;
    m_onClosed = nullptr;
    m_zOrder = 0;
    m_openAnim = m_closeAnim = WINDOW_ANIM_TOP;
    m_touchBlocker.reset();
    m_touchable = true;
    return true;
}

void TQWindow::showWindow() {
    TQWindowsManager::getInstance()->showWindow(this);
}

void TQWindow::closeWindow() {
    TQWindowsManager::getInstance()->closeWindow(this);
}

void TQWindow::setWindowTouchable(bool touchable) {
    if (touchable == m_touchable) {
        return;
    }
    m_touchable = touchable;
    if (touchable) {
        if (m_touchBlocker) {
            m_touchBlocker->removeFromParentAndCleanup(true);
            m_touchBlocker.reset();
        }
    } else if (!m_touchBlocker) {
        m_touchBlocker = TQSwallowsTouchesLayer::create();
        m_touchBlocker->setOpacity(0);
        addChild(m_touchBlocker.get(), BLOCKER_Z_ORDER);
    }
}

bool TQWindow::loadContentFromLayout(const std::string& layoutFile, const std::string& panelName) {
    engine::Node* root = engine::ui::LayoutReader::load(layoutFile);
    if (!root) {
        return false;
    }
    engine::Node* panel = UIUtils::seekNodeByName(root, panelName);
    if (!panel) {
        engine::log("[TQWindow] %s has no node named %s", layoutFile.c_str(), panelName.c_str());
        return false;
    }
    m_contentNode = panel;
    // Taken out of the loaded layout; its touch listeners come back when it joins the window.
    panel->removeFromParentAndCleanup(false);
    return true;
}

void TQWindow::startAnimWithDelay(float delay) {
    if (m_contentNode && m_contentNode->getParent() != this) {
        if (m_contentNode->getParent()) {
            m_contentNode->removeFromParentAndCleanup(false);
        }
        addChild(m_contentNode.get());
    }
    auto* start = engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([this] { startAnim(); })});
    start->setTag(START_DELAY_ACTION_TAG);
    runAction(start);
}

void TQWindow::startAnim() {
    // Step 1.
    if (!m_contentNode) {
        return;
    }
    // Step 2: layouts are drawn for a height of 1400.
    Vec2 target(m_contentNode->getPositionX(),
                m_contentNode->getPositionY() * m_windowSize.height / LAYOUT_DESIGN_HEIGHT);
    // Step 3.
    setVisible(true);
    // Step 5: no movement; the content stays where it is.
    if (!isMovingAnim(m_openAnim)) {
        onStartAnimOver();
        return;
    }
    // Step 4: slide in, overshoot by 20, come back past by 10, settle.
    Vec2 direction = travelDirection(m_openAnim);
    m_contentNode->setPosition(offscreenPosition(m_openAnim, target));
    auto* open = engine::Sequence::create(
        {engine::MoveTo::create(OPEN_TIME, target + direction * OPEN_OVERSHOOT),
         engine::MoveTo::create(OPEN_BACK_TIME, target - direction * OPEN_BACK),
         engine::MoveTo::create(OPEN_SETTLE_TIME, target),
         engine::CallFunc::create([this] { onStartAnimOver(); })});
    open->setTag(OPEN_ACTION_TAG);
    m_contentNode->runAction(open);
}

void TQWindow::onStartAnimOver() {
    TQWindowsManager::getInstance()->onShowAnimOver(this);
    if (m_onOpened) {
        m_onOpened();
    }
}

void TQWindow::endAnim() {
    // An opening still under way stops where it is.
    stopActionByTag(START_DELAY_ACTION_TAG);
    if (!m_contentNode) {
        // Nothing to animate: finish at once, so the window does not stay "closing" for ever.
        onCloseAnimOver();
        return;
    }
    m_contentNode->stopActionByTag(OPEN_ACTION_TAG);
    if (!isMovingAnim(m_closeAnim)) {
        onCloseAnimOver();
        return;
    }
    Vec2 end = offscreenPosition(m_closeAnim, m_contentNode->getPosition());
    auto* close =
        engine::Sequence::create({engine::MoveTo::create(CLOSE_TIME, end),
                                  engine::CallFunc::create([this] { onCloseAnimOver(); })});
    close->setTag(CLOSE_ACTION_TAG);
    m_contentNode->runAction(close);
}

void TQWindow::onCloseAnimOver() {
    engine::RefPtr<TQWindow> keep(this);
    if (m_onClosed) {
        // Taken out first: the follow-up runs once even if it closes windows itself.
        ClosedCallback next = std::move(m_onClosed);
        m_onClosed = nullptr;
        next(this);
    }
    TQWindowsManager::getInstance()->onCloseAnimOver(this);
}

void TQWindow::onClose() {
    removeFromParentAndCleanup(true);
}
