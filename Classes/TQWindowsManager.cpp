/*
 * Keeps modal windows in two lists: showing puts a window on m_openWindows, a normal close moves
 * it to m_closingWindows, and the end of the closing animation takes it off there and out of its
 * parent. Both lists hold references, and the functions that take a window out also hold a local
 * one, so the window outlives its own removal. A scene change does not clear the lists; createBase
 * does that at the next show, and until then the queries compare the remembered scene with the
 * running one. The dim layer goes once both lists are empty, or when a show does not ask for
 * blocking.
 */
#include "Classes/TQWindowsManager.h"

#include "Classes/TQSwallowsTouchesLayer.h"
#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/director/Director.h"

#include <algorithm>

namespace {

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

template <class List> bool contains(const List& list, const TQWindow* window) {
    return std::any_of(list.begin(), list.end(),
                       [window](const auto& entry) { return entry.get() == window; });
}

template <class List> void erase(List& list, const TQWindow* window) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [window](const auto& entry) { return entry.get() == window; }),
               list.end());
}

} // namespace

namespace {
engine::Singleton<TQWindowsManager> s_instance;
} // namespace

TQWindowsManager* TQWindowsManager::getInstance() {
    return s_instance.get([] { return new TQWindowsManager(); },
                          [](TQWindowsManager* instance) { delete instance; });
}

bool TQWindowsManager::listsBelongToRunningScene() const {
    return m_lastScene && m_lastScene.get() == runningScene();
}

int TQWindowsManager::getWindowCount() const {
    return listsBelongToRunningScene() ? static_cast<int>(m_openWindows.size()) : 0;
}

bool TQWindowsManager::hasWindowsShowed() const {
    return listsBelongToRunningScene() && (!m_openWindows.empty() || !m_closingWindows.empty());
}

TQWindow* TQWindowsManager::getTopWindow() const {
    return getWindowCount() > 0 ? m_openWindows.back().get() : nullptr;
}

// Works from the z-orders the windows report, with 50 as the floor. No open window gives 50, one
// reporting 0 gives 50 + 10 = 60, one reporting 70 gives 80. showWindowWithCloseOthers adds one
// more, so these lead to 51, 61 and 81.
int TQWindowsManager::getTopZOrder() const {
    // The windows of a replaced scene are gone from the screen; they no longer stack.
    if (getWindowCount() == 0) {
        return MIN_TOP_Z_ORDER;
    }
    int top = MIN_TOP_Z_ORDER;
    for (const auto& window : m_openWindows) {
        top = std::max(top, window->getZOrder());
    }
    engine::log("[Windows topZOrder] = %d", top);
    return top + Z_ORDER_STEP;
}

// The base layer is itself a child of the scene and is counted once it exists. Callers add 1, so a
// base layer that is already highest at 5 moves to 6.
int TQWindowsManager::getSceneTopZOrder() const {
    int top = 0;
    if (engine::Scene* scene = runningScene()) {
        for (engine::Node* child : scene->getChildren()) {
            top = std::max(top, child->getLocalZOrder());
        }
    }
    return top;
}

void TQWindowsManager::dropDimLayer() {
    if (m_dimLayer) {
        m_dimLayer->removeFromParentAndCleanup(true);
        m_dimLayer.reset();
    }
}

void TQWindowsManager::createBase(bool blockBelow) {
    engine::Scene* scene = runningScene();
    if (!scene) {
        return;
    }
    // Step 1: a new scene drops the windows of the old one.
    if (!m_lastScene || m_lastScene.get() != scene) {
        m_lastScene = scene;
        // Runs while m_dimLayer still points at the old scene's layer, so that removing the last
        // window can detach it too.
        cleanWindows();
        m_dimLayer.reset();
        m_baseLayer.reset();
    }
    // Step 2: the base layer, above everything else in the scene.
    auto* base = dynamic_cast<engine::Layer*>(scene->getChildByTag(BASE_LAYER_TAG));
    if (base) {
        m_baseLayer = base;
        base->setLocalZOrder(getSceneTopZOrder() + 1);
    } else {
        m_baseLayer = engine::Layer::create();
        scene->addChild(m_baseLayer.get(), getSceneTopZOrder() + 1, BASE_LAYER_TAG);
    }
    // Step 3: the dim layer.
    auto* dim = dynamic_cast<TQSwallowsTouchesLayer*>(m_baseLayer->getChildByTag(DIM_LAYER_TAG));
    if (dim) {
        m_dimLayer = dim;
    } else {
        m_dimLayer = TQSwallowsTouchesLayer::create();
        m_baseLayer->addChild(m_dimLayer.get(), DIM_LAYER_Z_ORDER, DIM_LAYER_TAG);
    }
    // Step 4.
    if (blockBelow) {
        m_dimLayer->setVisible(true);
    } else {
        dropDimLayer();
    }
}

// Finds the existing layers again and lifts the base layer, but unlike createBase creates nothing;
// with no base layer in the scene the stored pointers stay as they are.
void TQWindowsManager::checkLayers() {
    engine::Scene* scene = runningScene();
    if (!scene) {
        return;
    }
    auto* base = dynamic_cast<engine::Layer*>(scene->getChildByTag(BASE_LAYER_TAG));
    if (!base) {
        return;
    }
    m_baseLayer = base;
    base->setLocalZOrder(getSceneTopZOrder() + 1);
    if (auto* dim = dynamic_cast<TQSwallowsTouchesLayer*>(base->getChildByTag(DIM_LAYER_TAG))) {
        m_dimLayer = dim;
    }
}

void TQWindowsManager::showWindow(TQWindow* window) {
    showWindowWithCloseOthers(window, true, true);
}

void TQWindowsManager::showWindowWithCloseOthers(TQWindow* window, bool closeOthers,
                                                 bool blockBelow) {
    if (!window || !runningScene()) {
        return;
    }
    engine::RefPtr<TQWindow> keep(window);
    // Step 1.
    createBase(blockBelow);
    // Step 2.
    float delay = OPEN_DELAY;
    // createBase has already dropped the windows of a replaced scene, so those left here can
    // animate out. The delay of 0.4 s outlasts their closing slide of 0.22 s.
    if (closeOthers && !m_openWindows.empty()) {
        closeAllWindows();
        delay = OPEN_DELAY_AFTER_CLOSING;
    }
    // Step 3.
    if (window->getOpenAnim() == WINDOW_ANIM_NONE) {
        window->setAnims(m_defaultAnim);
    }
    // Step 4.
    window->setVisible(false);
    m_baseLayer->addChild(window, getTopZOrder() + 1);
    // Step 5.
    for (const auto& open : m_openWindows) {
        open->setWindowTouchable(false);
    }
    // Step 6.
    m_openWindows.emplace_back(window);
    // Step 7.
    window->startAnimWithDelay(delay);
}

void TQWindowsManager::closeWindow(TQWindow* window) {
    closeWindowWithCleanup(window, true);
}

void TQWindowsManager::closeWindow() {
    if (TQWindow* top = getTopWindow()) {
        closeWindow(top);
    }
}

void TQWindowsManager::closeWindowWithCleanup(TQWindow* window, bool keepUntilClosed) {
    // Only an open window closes: a second close of the same window would run its
    // follow-up twice.
    if (!window || !contains(m_openWindows, window)) {
        return;
    }
    engine::RefPtr<TQWindow> keep(window);
    // Step 1.
    checkLayers();
    // Step 2.
    if (keepUntilClosed) {
        // onCloseAnimOver calls onClose only for windows on this list, so the window must be on it
        // before endAnim starts the closing.
        m_closingWindows.emplace_back(window);
    }
    // Step 3.
    if (window->getOpenAnim() == WINDOW_ANIM_NONE) {
        window->setAnims(m_defaultAnim);
    }
    // Step 4.
    erase(m_openWindows, window);
    // The window has left the open list by now, so a repeated close that arrives during endAnim
    // returns at the check above.
    window->setWindowTouchable(false);
    window->endAnim();
    // Step 5.
    if (!m_openWindows.empty()) {
        m_openWindows.back()->setWindowTouchable(true);
    }
}

void TQWindowsManager::closeAllWindows() {
    // Over a copy, top first: the list shrinks while closing.
    std::vector<engine::RefPtr<TQWindow>> open = m_openWindows;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        closeWindow(it->get());
    }
}

// Takes the window off the closing list before onClose, so a second call for the same window does
// not run onClose again. The dim layer stays while either list holds a window, for example a new
// one opened as this one slid out.
void TQWindowsManager::onCloseAnimOver(engine::Node* node) {
    auto* window = dynamic_cast<TQWindow*>(node);
    if (window && contains(m_closingWindows, window)) {
        engine::RefPtr<TQWindow> keep(window);
        erase(m_closingWindows, window);
        window->onClose();
    }
    if (m_openWindows.empty() && m_closingWindows.empty()) {
        dropDimLayer();
    }
}

void TQWindowsManager::cleanWindow(TQWindow* window) {
    if (!window) {
        return;
    }
    engine::RefPtr<TQWindow> keep(window);
    erase(m_closingWindows, window);
    erase(m_openWindows, window);
    window->removeFromParentAndCleanup(true);
    if (m_openWindows.empty() && m_closingWindows.empty()) {
        dropDimLayer();
    }
}

void TQWindowsManager::cleanWindows() {
    // Each cleanWindow call erases its window from both lists, which is what ends these loops.
    while (!m_openWindows.empty()) {
        cleanWindow(m_openWindows.back().get());
    }
    while (!m_closingWindows.empty()) {
        cleanWindow(m_closingWindows.back().get());
    }
}

// Passing true also unblocks the windows below the top one; the next show blocks those still open
// again.
void TQWindowsManager::setAllWindowsTouchable(bool touchable) {
    for (const auto& window : m_openWindows) {
        window->setWindowTouchable(touchable);
    }
}
