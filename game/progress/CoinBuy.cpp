/*
 * Builds a window from a layout and fills its fixed rows with the first coin packs of the
 * catalogue. A sale goes through CoinBuyScene::buyCoinPack, so the charge and the messages are the
 * same as in the shop.
 */
#include "game/progress/CoinBuy.h"

#include "Classes/TQAudioManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/CoinBuyScene.h"

#include <string>

CoinBuy* CoinBuy::create() {
    return engine::createAutoreleased<CoinBuy>();
}

bool CoinBuy::init() {
    if (!TQWindow::init() || !loadContentFromLayout(LAYOUT)) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setScale(AutoSceneSize::getInstance()->boardScale);
    UIUtils::bindButton(panel, "CloseButton", [this](engine::Ref*) { closeWindow(); });
    m_packs = shop_catalogue::loadPages().coinItems;
    for (std::size_t i = 0; i < ROWS; ++i) {
        const std::string index = std::to_string(i + 1);
        engine::Node* row = UIUtils::seekNodeByName(panel, "Row" + index + "Image");
        // With fewer packs than rows, the spare row is hidden and its button gets no handler.
        if (i >= m_packs.size()) {
            if (row) {
                row->setVisible(false);
            }
            continue;
        }
        // The click handler captures this plain pointer. The references in m_packs keep the pack
        // alive, so that list must not be reloaded while the buttons are in use.
        const BuyItem* pack = m_packs[i].get();
        auto* buy = UIUtils::bindButton(panel, "Buy" + index + "Button", [pack](engine::Ref*) {
            TQAudioManager::getInstance()->playEffect("btn_click.mp3");
            CoinBuyScene::buyCoinPack(*pack);
        });
        if (buy) {
            buy->setTitleText("   " + std::to_string(pack->costGem));
        }
        if (auto* amount = UIUtils::seekNodeByName<engine::ui::Text>(row, "AmountText")) {
            amount->setString("\u00d7" + std::to_string(pack->get));
        }
    }
    setAnims(WINDOW_ANIM_TOP);
    return true;
}
