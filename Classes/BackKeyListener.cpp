#include "Classes/BackKeyListener.h"

#include "Classes/TQWindowsManager.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

#include <utility>

void BackKeyListener::listen(engine::Node* owner, std::function<void()> onBackWithoutWindow) {
    if (m_listener) {
        return;
    }
    m_listener = engine::EventListenerKeyboard::create();
    m_listener->onKeyReleased = [onBack = std::move(onBackWithoutWindow)](engine::KeyCode key) {
        if (key != engine::KeyCode::KEY_BACK) {
            return;
        }
        TQWindowsManager* windows = TQWindowsManager::getInstance();
        if (windows->getWindowCount() > 0) {
            windows->closeWindow();
        } else if (onBack) {
            onBack();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_listener, owner);
}

void BackKeyListener::stop() {
    if (m_listener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener = nullptr;
    }
}
