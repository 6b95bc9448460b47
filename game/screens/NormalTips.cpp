/*
 * Shows a single localised message in a window whose height adapts to the text. The text must be
 * set before the background is sized and the close button placed, since both depend on the label's
 * height; the button gets its handler only when startAnim() runs.
 */
#include "game/screens/NormalTips.h"

#include "Classes/Utils/UIUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/screens/WindowParts.h"

#include <cstdio>

NormalTips* NormalTips::create(int tip, int value) {
    auto* window = new NormalTips();
    if (!window->init(tip, value)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool NormalTips::init(int tip, int value) {
    return TQWindow::init() && initDialog(tip, value);
}

bool NormalTips::initDialog(int tip, int value) {
    // Step 1.
    if (!loadContentFromLayout("NormalTips.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    // Step 2.
    auto* label = UIUtils::seekNodeByName<engine::ui::Text>(panel, "label");
    char key[32];
    std::snprintf(key, sizeof key, "tips_%d", tip);
    // The value -1 is reserved for texts without a placeholder, so it cannot itself be shown as a
    // number.
    if (value == -1) {
        UIUtils::setTextWithKey(label, key);
    } else {
        UIUtils::setTextWithKeyAndFormat(label, key, value);
    }
    // Step 3: the background follows the text.
    float height = (label ? label->getContentSize().height : 0) + TEXT_MARGIN;
    if (auto* background = UIUtils::seekNodeByName<engine::ui::ImageView>(panel, "bg")) {
        background->ignoreContentAdaptWithSize(false);
        background->setContentSize({WIDTH, height});
    }
    if (engine::Node* close = UIUtils::seekNodeByName(panel, "btn_close")) {
        close->setPosition(226, height / 2 - 69);
    }
    // Step 4.
    setAnims(WINDOW_ANIM_RIGHT);
    return true;
}

void NormalTips::startAnim() {
    TQWindow::startAnim();
    // Step 5.
    window_parts::bindButton(m_contentNode.get(), "btn_close",
                             [this](engine::Ref*) { closeWindow(); });
}
