#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"

// A full-window colour layer (black, opacity 100 of 255) that claims and swallows every
// touch while it is in the running scene and visible, so nothing below it is touched. With
// opacity 0 it blocks without dimming.
class TQSwallowsTouchesLayer : public engine::LayerColor {
public:
    static constexpr std::uint8_t DIM_OPACITY = 100;

    static TQSwallowsTouchesLayer* create();
    bool init() override;
    ~TQSwallowsTouchesLayer() override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    void unregisterListener();

    engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
    bool m_registered = false;
};
