/*
 * Builds a window that sells one tool for gems and carries out the purchase. init checks the tool
 * number, loads the layout and fills in icon, description and price; the buy button then leads to
 * onBuyClicked. That takes the gems first and goes on to the tool only when the payment succeeded.
 * Both steps get the price from the same catalogue function, so the button shows what is charged.
 */
#include "game/progress/ToolBuy.h"

#include "Classes/TQLangManager.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/ShopCatalogue.h"

#include <string>

ToolBuy* ToolBuy::create(int tool) {
    return engine::createAutoreleased<ToolBuy>(tool);
}

bool ToolBuy::init(int tool) {
    // Refused before anything is built; from here on the number is good for the picture name, the
    // text key and the price.
    if (tool < 0 || tool >= DataManager::kToolCount) {
        engine::log("[ToolBuy] no tool %d", tool);
        return false;
    }
    m_tool = tool;
    // Step 1.
    if (!TQWindow::init() || !loadContentFromLayout(LAYOUT)) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setScale(AutoSceneSize::getInstance()->boardScale);

    engine::Node* placeholder = UIUtils::seekNodeByName(panel, "ToolNode");
    engine::Node* icon = engine::ui::LayoutReader::load(TOOL_NODE_LAYOUT);
    // The icon takes the placeholder's position and joins the same parent, so both use the same
    // coordinates. The placeholder itself stays in place.
    if (placeholder && icon && placeholder->getParent()) {
        if (auto* picture = UIUtils::seekNodeByName<engine::Sprite>(icon, "ToolSprite")) {
            picture->setTexture("image/tool_icon_" + std::to_string(tool) + ".png");
        }
        // The window wants just the tool's picture, so the layout's count, lock and selection
        // parts are hidden.
        for (const char* hidden : {"UnlockText", "DisableSprite", "SelectedSprite", "NumText",
                                   "NumBgSprite", "LockSprite"}) {
            if (engine::Node* node = UIUtils::seekNodeByName(icon, hidden)) {
                node->setVisible(false);
            }
        }
        if (auto* button = UIUtils::seekNodeByName<engine::ui::Button>(icon, "ToolButton")) {
            // The icon is for show here; a tap on it must not act as a button press.
            button->setTouchEnabled(false);
        }
        icon->setPosition(placeholder->getPosition());
        placeholder->getParent()->addChild(icon);
    } else {
        engine::log("[ToolBuy] tool icon missing");
    }
    if (auto* text = UIUtils::seekNodeByName<engine::ui::Text>(panel, "DesText")) {
        text->setString(
            TQLangManager::getInstance()->getLocalString("tool_des_" + std::to_string(tool)));
    }
    UIUtils::bindButton(panel, "CloseButton", [this](engine::Ref*) { closeWindow(); });
    if (auto* buy = UIUtils::bindButton(panel, "BuyButton",
                                        [this](engine::Ref* sender) { onBuyClicked(sender); })) {
        buy->setTitleFontName("Resource/Font/CarterOne.ttf");
        buy->setTitleFontSize(37);
        buy->setTitleText("   " + std::to_string(shop_catalogue::toolPrice(tool)));
        UIUtils::styleText(buy->getTitleRenderer(), engine::Color4B::WHITE,
                           engine::Color4B(21, 117, 6, 255), 3, -4);
    }
    setAnims(WINDOW_ANIM_TOP);
    return true;
}

void ToolBuy::onBuyClicked(engine::Ref*) {
    if (m_bought) {
        return;
    }
    // Step 2.
    const std::int32_t price = shop_catalogue::toolPrice(m_tool);
    // The amount is a change, so a price is passed as a negative: tool 2 costs 300 and sends -300.
    // On false the player is led to the gem page instead.
    if (!CoinManager::getInstance()->changeGemAmount(-price, -1)) {
        // After this call the function touches no member of the window, and changes here should
        // keep it so.
        TQWindowsManager::getInstance()->cleanWindow(this);
        CoinBuyScene::open(CoinBuyScene::GEM_PAGE);
        return;
    }
    DataManager* data = DataManager::getInstance();
    if (ToolInfo* info = data->getToolInfo(m_tool)) {
        info->addHoldCount(1);
    }
    // The gems are saved already; the tool they bought is saved with them at once.
    data->saveToolInfos();
    // Set before closing starts, so another tap during the closing returns at the top and is not
    // charged.
    m_bought = true;
    closeWindow();
}
