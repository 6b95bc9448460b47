/*
 * Registers a one-by-one touch listener when the layer enters and removes it on exit, cleanup or
 * destruction. The listener claims a touch only if the layer and its ancestors are visible;
 * m_registered keeps adding and removing paired.
 */
#include "Classes/TQSwallowsTouchesLayer.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

TQSwallowsTouchesLayer* TQSwallowsTouchesLayer::create() {
    return engine::createAutoreleased<TQSwallowsTouchesLayer>();
}

bool TQSwallowsTouchesLayer::init() {
    engine::Size size = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, DIM_OPACITY), size.width, size.height)) {
        return false;
    }
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch*) {
        // A hidden parent hides this layer without changing its own flag, so the whole chain is
        // checked; false leaves the touch to others.
        for (const engine::Node* node = this; node; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return true;
    };
    return true;
}

TQSwallowsTouchesLayer::~TQSwallowsTouchesLayer() {
    if (m_listener) {
        // The old call-back captured this; if something else still holds the listener, it must not
        // reach the destroyed layer.
        m_listener->onTouchBegan = [](engine::Touch*) { return false; };
    }
    unregisterListener();
}

void TQSwallowsTouchesLayer::onEnter() {
    LayerColor::onEnter();
    if (!m_registered) {
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(m_listener.get(), this);
        m_registered = true;
    }
}

void TQSwallowsTouchesLayer::onExit() {
    unregisterListener();
    LayerColor::onExit();
}

void TQSwallowsTouchesLayer::cleanup() {
    unregisterListener();
    LayerColor::cleanup();
}

void TQSwallowsTouchesLayer::unregisterListener() {
    // Repeated calls, such as onExit followed by cleanup, remove the listener just once.
    if (m_registered) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            m_listener.get());
        m_registered = false;
    }
}
