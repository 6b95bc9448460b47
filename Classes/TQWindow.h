#pragma once

#include "Classes/TQSwallowsTouchesLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>

// How a window's content enters and leaves the screen.
enum WINDOW_ANIM {
    WINDOW_ANIM_NONE = 0,
    WINDOW_ANIM_TOP = 1,    // from / to above the visible top (+480)
    WINDOW_ANIM_RIGHT = 2,  // from / to right of the visible right edge (+640)
    WINDOW_ANIM_LEFT = 3,   // from / to left of the visible left edge (-640)
    WINDOW_ANIM_BOTTOM = 4, // from / to below the visible bottom (-480)
};

// The base of every modal window. A window sets its content node (usually its layout's
// "BasePanel") and asks the window manager to show it; it never adds itself to a scene.
// Opening: after the manager's delay the content slides in with an overshoot and
// `m_onOpened` runs. Closing: the content slides out in 0.22 s, then `m_onClosed` runs
// (once) and the manager removes the window. A window goes on to the next screen by setting
// `m_onClosed` and closing itself, so the next step runs after the closing animation.
class TQWindow : public engine::Layer {
public:
    using OpenedCallback = std::function<void()>;
    using ClosedCallback = std::function<void(engine::Node* window)>;

    // Layouts are drawn for this height; the content's y is scaled to the window height.
    static constexpr float LAYOUT_DESIGN_HEIGHT = 1400;
    static constexpr float OPEN_TIME = 0.4f, OPEN_BACK_TIME = 0.12f, OPEN_SETTLE_TIME = 0.1f;
    static constexpr float OPEN_OVERSHOOT = 20, OPEN_BACK = 10;
    static constexpr float CLOSE_TIME = 0.22f;
    static constexpr int BLOCKER_Z_ORDER = 100;
    // Action tags, so that a close can stop an opening still under way.
    static constexpr int START_DELAY_ACTION_TAG = 0x7471;
    static constexpr int OPEN_ACTION_TAG = 0x7472;
    static constexpr int CLOSE_ACTION_TAG = 0x7473;

    // Window defaults: the window size, no content, no call-backs, z-order 0, both
    // animations WINDOW_ANIM_TOP, touchable. A subclass that skips this starts with
    // everything zero or empty (not touchable, animation kind 0).
    bool init() override;

    void showWindow();
    void closeWindow();

    // Records the z-order only (the node does not move); see getZOrder.
    void setLocalZOrder(int z) { m_zOrder = z; }
    int getZOrder() const { return m_zOrder; }

    // An untouchable window is covered by an invisible touch blocker.
    void setWindowTouchable(bool touchable);
    bool isWindowTouchable() const { return m_touchable; }

    void setContentNode(engine::Node* node) { m_contentNode = node; }
    engine::Node* getContentNode() const { return m_contentNode.get(); }
    void setOnOpened(OpenedCallback callback) { m_onOpened = std::move(callback); }
    void setOnClosed(ClosedCallback callback) { m_onClosed = std::move(callback); }
    void setOpenAnim(WINDOW_ANIM anim) { m_openAnim = anim; }
    void setCloseAnim(WINDOW_ANIM anim) { m_closeAnim = anim; }
    void setAnims(WINDOW_ANIM anim) { m_openAnim = m_closeAnim = anim; }
    WINDOW_ANIM getOpenAnim() const { return m_openAnim; }
    WINDOW_ANIM getCloseAnim() const { return m_closeAnim; }

    // Loads `layoutFile`, takes the node named `panelName` out of it (breadth-first search)
    // and makes it the content node. False (content unchanged) when the file or the panel
    // is missing; the reason is logged.
    bool loadContentFromLayout(const std::string& layoutFile,
                               const std::string& panelName = "BasePanel");

    // Adds the content node to the window, then runs startAnim after `delay` seconds.
    void startAnimWithDelay(float delay);
    virtual void startAnim();
    virtual void endAnim();
    virtual void onStartAnimOver();
    virtual void onCloseAnimOver();
    // Removes the window from its parent with clean-up.
    virtual void onClose();

protected:
    TQWindow() = default;

    OpenedCallback m_onOpened;
    engine::RefPtr<engine::Node> m_contentNode;
    engine::RefPtr<TQSwallowsTouchesLayer> m_touchBlocker;
    bool m_touchable = false;
    WINDOW_ANIM m_openAnim = WINDOW_ANIM_NONE;
    WINDOW_ANIM m_closeAnim = WINDOW_ANIM_NONE;
    int m_zOrder = 0;
    engine::Size m_windowSize;
    ClosedCallback m_onClosed;
};
