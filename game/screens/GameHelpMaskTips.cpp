#include "game/screens/GameHelpMaskTips.h"

#include "Classes/Utils/UIUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"

#include <cmath>
#include <cstdio>

GameHelpMaskTips* GameHelpMaskTips::create(int tipId, int tipStyle, int tipPicture,
                                           bool showOkButton) {
    auto* window = new GameHelpMaskTips();
    if (!window->init(tipId, tipStyle, tipPicture, showOkButton)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool GameHelpMaskTips::init(int tipId, int tipStyle, int tipPicture, bool showOkButton) {
    // Step 1.
    if (!TQWindow::init() || !loadContentFromLayout("GameGuide.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setScale(AutoSceneSize::getInstance()->boardScale);
    // Step 2.
    engine::Node* ok = UIUtils::seekNodeByName(panel, "OkButton");
    if (ok) {
        ok->setVisible(showOkButton);
    }
    char key[32];
    std::snprintf(key, sizeof key, "guide_%d", tipId + 1);
    UIUtils::setTextWithKey(UIUtils::seekNodeByName<engine::ui::Text>(panel, "GuideText"), key);
    // Step 3: a picture makes the window taller.
    auto* background = UIUtils::seekNodeByName<engine::ui::ImageView>(panel, "BgImage");
    if (tipPicture > 0 && background) {
        char file[32];
        std::snprintf(file, sizeof file, "guide/guide_%d.png", tipPicture);
        if (engine::Sprite* picture = engine::Sprite::create(file)) {
            float h = picture->getContentSize().height;
            picture->setName("GuidePicture");
            picture->setPosition(0, background->getPositionY() - PICTURE_TEXT_GAP - h / 2);
            panel->addChild(picture, 1);
            engine::Size size = background->getContentSize();
            background->ignoreContentAdaptWithSize(false);
            background->setContentSize({size.width, size.height + h + PICTURE_MARGIN});
            if (ok) {
                ok->setPositionY(ok->getPositionY() - (h + PICTURE_MARGIN));
            }
        }
    }
    // Step 4.
    setAnims(tipStyle == 1 ? WINDOW_ANIM_RIGHT : WINDOW_ANIM_TOP);
    return true;
}

void GameHelpMaskTips::startAnim() {
    TQWindow::startAnim();
    // Step 5.
    auto* ok = UIUtils::seekNodeByName<engine::ui::Button>(m_contentNode.get(), "OkButton");
    if (ok && ok->isVisible()) {
        ok->setTouchEnabled(true);
        ok->addClickEventListener([this](engine::Ref*) { onHelpMaskClosed(); });
    }
}

engine::Rect GameHelpMaskTips::settledCard() const {
    engine::Node* panel = m_contentNode.get();
    engine::Node* background = panel ? UIUtils::seekNodeByName(panel, "BgImage") : nullptr;
    if (!background) {
        return {};
    }
    // The opening slides the content to its layout y scaled to the window height.
    const engine::Vec2 at(panel->getPositionX(),
                          panel->getPositionY() * m_windowSize.height / LAYOUT_DESIGN_HEIGHT);
    const engine::Rect box = background->getBoundingBox();
    const float scale = panel->getScale();
    return {at.x + box.getMinX() * scale, at.y + box.getMinY() * scale, box.size.width * scale,
            box.size.height * scale};
}

void GameHelpMaskTips::keepClearOf(const engine::Rect& area, float bottom, float top, float gap) {
    const engine::Rect card = settledCard();
    if (card.size.height <= 0 || !card.intersectsRect(area)) {
        return;
    }
    // As far from the area as the band allows: the rows farthest from the guide matter least.
    const float below = bottom;
    const float above = top - card.size.height;
    const bool fitsBelow = below + card.size.height + gap <= area.getMinY();
    const bool fitsAbove = above - gap >= area.getMaxY();
    if (!fitsBelow && !fitsAbove) {
        return;
    }
    float minY = fitsBelow ? below : above;
    if (fitsBelow && fitsAbove &&
        std::fabs(above - card.getMinY()) < std::fabs(below - card.getMinY())) {
        minY = above;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setPositionY(panel->getPositionY() +
                        (minY - card.getMinY()) * LAYOUT_DESIGN_HEIGHT / m_windowSize.height);
}

void GameHelpMaskTips::onHelpMaskClosed() {
    if (m_onOk) {
        m_onOk();
    }
}
