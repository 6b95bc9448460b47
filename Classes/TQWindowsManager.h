#pragma once

#include "Classes/TQWindow.h"
#include "engine/base/RefPtr.h"

#include <vector>

// The stack of modal windows of the running scene. Windows live on one base layer (tag
// 465487) placed above everything else in the scene; a dim layer (tag 164123, z-order 1)
// below them blocks the scene. Each new window gets a z-order above the open ones; only the
// top window is touchable. Windows left in a scene that has been replaced are dropped
// (without animation) at the next show and no longer count as showing.
class TQWindowsManager {
public:
    static constexpr int BASE_LAYER_TAG = 465487;
    static constexpr int DIM_LAYER_TAG = 164123;
    static constexpr int DIM_LAYER_Z_ORDER = 1;
    static constexpr int MIN_TOP_Z_ORDER = 50;
    static constexpr int Z_ORDER_STEP = 10;
    static constexpr float OPEN_DELAY = 0.1f;
    static constexpr float OPEN_DELAY_AFTER_CLOSING = 0.4f;

    static TQWindowsManager* getInstance();

    // = showWindowWithCloseOthers(window, true, true).
    void showWindow(TQWindow* window);
    // Shows `window` on top. With `closeOthers` the open windows close first and the new
    // one opens after 0.4 s (else 0.1 s); with `blockBelow` the scene below is dimmed and
    // blocked.
    void showWindowWithCloseOthers(TQWindow* window, bool closeOthers, bool blockBelow);

    // = closeWindowWithCleanup(window, true). Closing a window that is not open (never
    // shown, or already closing) does nothing, so its follow-up runs once.
    void closeWindow(TQWindow* window);
    // Closes the top window, if any.
    void closeWindow();
    void closeWindowWithCleanup(TQWindow* window, bool keepUntilClosed);
    void closeAllWindows();

    // Open windows of the running scene.
    int getWindowCount() const;
    // True while a window of the running scene is open or still closing.
    bool hasWindowsShowed() const;
    TQWindow* getTopWindow() const;

    int getTopZOrder() const;
    int getSceneTopZOrder() const;
    void setAllWindowsTouchable(bool touchable);
    void setDefaultAnim(WINDOW_ANIM anim) { m_defaultAnim = anim; }
    WINDOW_ANIM getDefaultAnim() const { return m_defaultAnim; }

    void createBase(bool blockBelow);
    void checkLayers();
    void cleanWindow(TQWindow* window);
    void cleanWindows();
    void onShowAnimOver(engine::Node* window) {}
    void onCloseAnimOver(engine::Node* window);

    engine::Layer* getBaseLayer() const { return m_baseLayer.get(); }
    TQSwallowsTouchesLayer* getDimLayer() const { return m_dimLayer.get(); }

private:
    TQWindowsManager() = default;
    bool listsBelongToRunningScene() const;
    void dropDimLayer();

    engine::RefPtr<engine::Layer> m_baseLayer;
    engine::RefPtr<TQSwallowsTouchesLayer> m_dimLayer;
    std::vector<engine::RefPtr<TQWindow>> m_openWindows;    // bottom first
    std::vector<engine::RefPtr<TQWindow>> m_closingWindows; // closing animation running
    WINDOW_ANIM m_defaultAnim = WINDOW_ANIM_NONE;
    // Held so that its address cannot be reused by a later scene and mistaken for it.
    engine::RefPtr<engine::Scene> m_lastScene;
};
