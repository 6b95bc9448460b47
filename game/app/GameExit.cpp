/*
 * Builds the window that asks about leaving the game and wires its buttons. `init` loads the
 * window defaults and the layout before it looks up the buttons, since the lookup searches the
 * content panel. Close and cancel share one handler, while exit ends the director without closing
 * the window first.
 */
#include "game/app/GameExit.h"

#include "Classes/TQAudioManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"

GameExit* GameExit::create(void* data) {
    return engine::createAutoreleased<GameExit>(data);
}

bool GameExit::init(void*) {
    // The window defaults give the window its size, so the panel lands where the layout puts it
    // on this screen.
    if (!TQWindow::init() || !loadContentFromLayout(LAYOUT)) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    auto bind = [panel](const char* name, std::function<void(engine::Ref*)> onClick) {
        // A button the layout lacks is skipped, and the window still opens without it.
        if (auto* button = UIUtils::seekNodeByName<engine::ui::Button>(panel, name)) {
            button->setTouchEnabled(true);
            button->addClickEventListener(std::move(onClick));
        }
    };
    bind("CloseButton", [this](engine::Ref* sender) { onCloseClicked(sender); });
    bind("CancelButton", [this](engine::Ref* sender) { onCloseClicked(sender); });
    bind("ExitButton", [this](engine::Ref* sender) { onGameExit(sender); });
    setAnims(WINDOW_ANIM_RIGHT);
    return true;
}

void GameExit::onCloseClicked(engine::Ref*) {
    closeWindow();
    TQAudioManager::getInstance()->playEffect("btn_click.mp3");
}

void GameExit::onGameExit(engine::Ref*) {
    engine::Director::getInstance()->end();
}
