#include "Classes/IMessageBox.h"

#include "Classes/Utils/UIUtils.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

IMessageBox* IMessageBox::createWithStr(const std::string& message) {
    return engine::createAutoreleased<IMessageBox>(message);
}

float IMessageBox::panelScale() {
    // The same rule as the board scale of the screen metrics.
    float height = engine::Director::getInstance()->getWinSize().height;
    return height < 1300 ? height / 1300 : 1.0f;
}

bool IMessageBox::init(const std::string& message) {
    // Step 1.
    if (!TQWindow::init()) {
        return false;
    }
    m_message = message;
    // Step 2.
    if (!loadContentFromLayout(LAYOUT_FILE)) {
        return false;
    }
    m_contentNode->setScale(panelScale());
    // Step 3.
    if (auto* ok = UIUtils::seekNodeByName<engine::ui::Button>(m_contentNode.get(), "OKButton")) {
        ok->addClickEventListener([this](engine::Ref*) { closeWindow(); });
    }
    // Step 4.
    if (auto* text =
            UIUtils::seekNodeByName<engine::ui::Text>(m_contentNode.get(), "MessageText")) {
        text->setString(message);
    }
    // Step 5.
    setAnims(WINDOW_ANIM_RIGHT);
    return true;
}
