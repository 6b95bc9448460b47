/*
 * Lets the player pick paid boosters and start a level, and holds back the spending until the
 * closing animation is over. init builds the booster nodes and startAnim connects their buttons;
 * onToolClicked then keeps the button's tag, m_selectedCost and coinToolSelected in step.
 * onStartClicked closes the window with startLevel as its closed callback, and startLevel takes
 * the energy and coins before it calls m_startCallback. A booster presented for the first time
 * also gets a help mask and a tip, which closeHelpMask removes together.
 */
#include "game/screens/GameStartShow.h"

#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/Leaderboard.h"
#include "game/screens/PlaySession.h"
#include "game/screens/ShopLinks.h"
#include "game/screens/WindowParts.h"

#include <cstdio>

using engine::Color4B;

namespace {

// Added to the content node's z-order, so the help mask lies above the window's panel.
constexpr int MASK_Z_OFFSET = 5;
// Out of 255, so about 70 % opaque.
constexpr std::uint8_t MASK_OPACITY = 178;

engine::Node* child(engine::Node* root, const char* name) {
    return UIUtils::seekNodeByName(root, name);
}

void showChild(engine::Node* root, const char* name, bool visible) {
    if (engine::Node* node = child(root, name)) {
        node->setVisible(visible);
    }
}

// Positions count from 0 and layout names from 1: position 0 is ToolNode_1.
std::string boosterNodeName(int position) {
    char name[32];
    std::snprintf(name, sizeof name, "ToolNode_%d", position + 1);
    return name;
}

// Finds the layout's placeholder before buildBooster has run and the real booster node afterwards,
// as both carry the same name.
engine::Node* boosterNode(engine::Node* panel, int position) {
    return UIUtils::seekNodeByName(panel, boosterNodeName(position));
}

} // namespace

GameStartShow* GameStartShow::create() {
    auto* window = new GameStartShow();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Takes two lookups, from position to tool and from tool to stage. Position 0 holds tool 1, which
// unlocks at stage 3, so it is locked at stage 2 and open at stage 3.
bool GameStartShow::isBoosterLocked(int position, int stage) {
    return stage < TOOL_UNLOCK_STAGES[BOOSTER_TOOLS[position]];
}

bool GameStartShow::init() {
    if (!TQWindow::init()) {
        return false;
    }
    // Step 1.
    m_startCallback = nullptr;
    // Both callbacks are emptied here, so a caller has to set them after create has returned.
    m_closeCallback = nullptr;
    DataManager* data = DataManager::getInstance();
    // The selection lives in the data manager and outlasts this window. Choices left from an
    // earlier opening would otherwise count as selected while m_selectedCost is 0.
    data->coinToolSelected.fill(false);
    m_selectedCost = 0;
    if (!loadContentFromLayout("GameStartShow.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setScale(AutoSceneSize::getInstance()->boardScale);
    const int stage = data->getCurrentStage();
    LevelManager* levels = LevelManager::getInstance();
    // Step 2.
    window_parts::replaceTitle(panel, stage);
    // Step 3.
    char name[32];
    for (int k = 1; k <= 3; ++k) {
        std::snprintf(name, sizeof name, "StarSprite_%d", k);
        // With two stars earned, StarSprite_1 and StarSprite_2 are shown and StarSprite_3 is
        // hidden.
        showChild(panel, name, k <= levels->getLevelStarNum(stage));
    }
    // Step 4.
    UIUtils::setTextWithKey(UIUtils::seekNodeByName<engine::ui::Text>(panel, "TargetText"),
                            window_parts::isTimedLevel() ? "target_time" : "target_step");
    // Step 5.
    for (int position = 0; position < BOOSTER_COUNT; ++position) {
        if (!buildBooster(panel, position, stage)) {
            return false;
        }
    }
    // Step 6.
    setAnims(WINDOW_ANIM_TOP);
    // Step 7.
    m_leaderboard = window_parts::addLeaderboard(this, stage, levels->getLevelBestScore(stage));
    // Step 8.
    UIUtils::moveTextToTop(panel);
    return true;
}

// Swaps one placeholder for a loaded booster node and sets its price tag, icon and lock state.
// Returning false makes init, and so create, fail; a missing picture or text is merely left out.
bool GameStartShow::buildBooster(engine::Node* panel, int position, int stage) {
    const int tool = BOOSTER_TOOLS[position];
    const int price = TOOL_PRICES[tool];
    // Step 1: the booster node takes the placeholder's place.
    engine::Node* placeholder = boosterNode(panel, position);
    engine::Node* node = engine::ui::LayoutReader::load("ToolNode.csb");
    if (!placeholder || !node) {
        engine::log("[GameStartShow] booster node missing");
        return false;
    }
    node->setName(boosterNodeName(position));
    // Position and parent are read before the placeholder is removed, since the removal may
    // destroy it.
    node->setPosition(placeholder->getPosition());
    engine::Node* parent = placeholder->getParent();
    placeholder->removeFromParentAndCleanup(true);
    parent->addChild(node);
    auto* button = UIUtils::seekNodeByName<engine::ui::Button>(node, "ToolButton");
    if (!button) {
        return false;
    }
    m_toolButtons[position] = button;
    // The tag doubles as the selection state: the plain position means not selected, the position
    // plus SELECTED_TAG means selected.
    button->setTag(position);
    // Step 2: the price tag.
    if (auto* tagBg = engine::Sprite::create("image/tool_price_bg.png")) {
        tagBg->setName("CostBgSprite");
        tagBg->setPosition(0, -90);
        node->addChild(tagBg, 1);
    }
    engine::Sprite* coin = engine::Sprite::create("image/icon_coin_small.png");
    if (coin) {
        coin->setName("CoinSprite");
        coin->setPosition(-33, -91);
        node->addChild(coin, 2);
    }
    auto* cost = engine::ui::Text::create(std::to_string(price), "fonts/MergePro-Bold.ttf", 25);
    cost->setName("CostText");
    cost->setPosition(16, -95);
    UIUtils::outlineText(cost, Color4B(118, 132, 4, 255), 2, -3);
    node->addChild(cost, 2);
    // Step 3.
    char text[32];
    std::snprintf(text, sizeof text, "Lv. %d", TOOL_UNLOCK_STAGES[tool]);
    if (auto* unlock = UIUtils::seekNodeByName<engine::ui::Text>(node, "UnlockText")) {
        unlock->setString(text);
        UIUtils::outlineText(unlock, Color4B(21, 117, 6, 255), 2, -3);
    }
    for (const char* hidden : {"SelectedSprite", "DisableSprite", "LockSprite", "UnlockText",
                               "NumBgSprite", "NumText"}) {
        showChild(node, hidden, false);
    }
    if (auto* icon = UIUtils::seekNodeByName<engine::Sprite>(node, "ToolSprite")) {
        char file[40];
        std::snprintf(file, sizeof file, "image/tool_icon_%d.png", tool);
        icon->setTexture(file);
    }
    // Step 4: locked.
    if (isBoosterLocked(position, stage)) {
        showChild(node, "LockSprite", true);
        showChild(node, "DisableSprite", true);
        button->setTouchEnabled(false);
        // The price label now shows the unlock level, such as "Lv. 3", so the coin goes and the
        // label moves from x = 16 to the middle.
        if (coin) {
            coin->setVisible(false);
        }
        cost->setString(text);
        cost->setPositionX(0);
        // Leaving here keeps the gift and the tutorial for the first time the booster is shown
        // unlocked.
        return true;
    }
    // Step 5: the first presentation gives one booster's worth of coins and the tutorial.
    ToolInfo* info = DataManager::getInstance()->getToolInfo(tool);
    if (info && !info->isNewShowed()) {
        CoinManager::getInstance()->changeCoinAmount(price, -1);
        // The flag is set and saved along with the gift, so reopening the window does not pay it
        // again.
        info->setNewShowed(true);
        DataManager::getInstance()->saveToolInfos();
        // The mask waits until the window has opened, because showHelpMask puts its highlight
        // where the button stands at that moment.
        setOnOpened([this, position] { showHelpMask(position); });
    }
    button->setTouchEnabled(true);
    return true;
}

// Connects the buttons as the window starts to open. Boosters that are locked or do not suit the
// level type get no click listener, so onToolClicked is not reached through them.
void GameStartShow::startAnim() {
    TQWindow::startAnim();
    window_parts::slideLeaderboardIn(m_leaderboard);
    engine::Node* panel = m_contentNode.get();
    window_parts::bindButton(panel, "CloseButton", [this](engine::Ref*) { onCloseClicked(); });
    if (auto* play = window_parts::bindButton(panel, "PlayButton",
                                              [this](engine::Ref*) { onStartClicked(); })) {
        if (engine::ui::Text* title = play->getTitleRenderer()) {
            title->setPositionY(title->getPositionY() + 10);
            title->enableShadow(Color4B::WHITE, engine::Size(2, -2));
        }
    }
    const int stage = DataManager::getInstance()->getCurrentStage();
    const bool timed = window_parts::isTimedLevel();
    for (int position = 0; position < BOOSTER_COUNT; ++position) {
        engine::ui::Button* button = m_toolButtons[position];
        if (!button || isBoosterLocked(position, stage)) {
            continue;
        }
        // More moves needs a moves limit, more time a time limit.
        if ((position == 0 && timed) || (position == 1 && !timed)) {
            showChild(boosterNode(panel, position), "DisableSprite", true);
            button->setTouchEnabled(false);
            continue;
        }
        button->setTouchEnabled(true);
        button->addClickEventListener([this, position](engine::Ref*) { onToolClicked(position); });
    }
}

void GameStartShow::onToolClicked(int position) {
    engine::ui::Button* button = m_toolButtons[position];
    // Once play was pressed the selection is frozen, because startLevel charges m_selectedCost
    // only after the closing animation.
    if (!button || m_starting) {
        return;
    }
    // Step 1.
    closeHelpMask();
    DataManager* data = DataManager::getInstance();
    const int price = TOOL_PRICES[BOOSTER_TOOLS[position]];
    engine::Node* node = boosterNode(m_contentNode.get(), position);
    if (button->getTag() == position) {
        // Step 2: select, when the coins cover every selected booster.
        int total = m_selectedCost + price;
        // Compares the coins with the whole selection, as nothing has been deducted yet. With the
        // 600 coin booster selected, adding the 1000 coin one needs 1600.
        if (CoinManager::getInstance()->getCurrentCoin() < total) {
            // Cleaning the window may drop the last reference to it; this one keeps the object
            // alive until the function returns.
            engine::RefPtr<GameStartShow> keep(this);
            TQWindowsManager::getInstance()->cleanWindow(this);
            ShopLinks::getInstance()->openShop(ShopLinks::COIN_SHOP);
            return;
        }
        showChild(node, "SelectedSprite", true);
        button->loadTextureNormal("image/tool_selected_button_normal.png");
        button->loadTexturePressed("image/tool_selected_button_pressed.png");
        // Position 2 becomes tag 102, so the next click fails the comparison above and deselects.
        button->setTag(position + SELECTED_TAG);
        m_selectedCost = total;
        data->coinToolSelected[position] = true;
    } else {
        // Step 3: deselect.
        button->setTag(position);
        // Takes off the same price that selecting added, so m_selectedCost stays the sum of the
        // selected boosters.
        m_selectedCost -= price;
        showChild(node, "SelectedSprite", false);
        button->loadTextureNormal("image/tool_button_normal.png");
        button->loadTexturePressed("image/tool_button_pressed.png");
        data->coinToolSelected[position] = false;
    }
}

void GameStartShow::onStartClicked() {
    if (m_starting) {
        return;
    }
    // Step 1.
    window_parts::playClick();
    closeHelpMask();
    // Step 2.
    EnergyManager* energy = EnergyManager::getInstance();
    // Recovery is brought up to date first, so the test below counts energy regained in the
    // meantime.
    energy->checkPowerRecovery(DataManager::getInstance(), &DataManager::savePowerAndCoin);
    // Step 3: the energy is spent when the level really starts, after the closing slide.
    if (energy->getPower() < 1) {
        // m_starting is still false here, so play can be pressed again once energy has been
        // bought.
        ShopLinks::getInstance()->openEnergyBuy();
        return;
    }
    // Step 4.
    m_starting = true;
    // Set before closeWindow, so the callback is in place whenever the closing ends.
    setOnClosed([this](engine::Node*) { startLevel(); });
    closeWindow();
}

// Runs as the closed callback. Energy comes first: without it neither coins are taken nor the
// level started. If only the coins fall short, the level still starts, without boosters.
void GameStartShow::startLevel() {
    DataManager* data = DataManager::getInstance();
    // The energy and the boosters' coins are spent together or not at all.
    TQDataManager::SaveBatch batch(*data);
    if (!EnergyManager::getInstance()->costPower(1)) {
        // Spent elsewhere while the window closed.
        ShopLinks::getInstance()->openEnergyBuy();
        return;
    }
    // The amount is negative to spend, and 0 when no booster is selected.
    if (!CoinManager::getInstance()->changeCoinAmount(-m_selectedCost, -1)) {
        // Coins spent elsewhere while the window was open: no booster without its price.
        engine::log("[GameStartShow] boosters dropped: not enough coins at start");
        data->coinToolSelected.fill(false);
    }
    data->savePowerAndCoin();
    PlaySession::begin();
    if (m_startCallback) {
        m_startCallback();
    }
    // Comes after the start callback, so changes it made to the tool records are saved too, still
    // within the batch.
    data->saveToolInfos();
}

void GameStartShow::onCloseClicked() {
    // After play was pressed, a new closed callback would take the place of the one that starts
    // the level.
    if (m_starting) {
        return;
    }
    window_parts::playClick();
    closeHelpMask();
    // The callback is copied into the lambda, so running it does not touch the window's members.
    setOnClosed([close = m_closeCallback](engine::Node*) {
        if (close) {
            close();
        }
    });
    closeWindow();
}

void GameStartShow::showHelpMask(int position) {
    engine::ui::Button* button = m_toolButtons[position];
    engine::Node* mask = engine::ui::LayoutReader::load("GameHelpMask.csb");
    // A mask already on show makes a second call do nothing.
    if (!button || !mask || m_helpMaskNode) {
        return;
    }
    // Step 1.
    m_helpMaskNode = mask;
    addChild(mask, m_contentNode->getLocalZOrder() + MASK_Z_OFFSET);
    showChild(mask, "ArrowPanel", false);
    // Step 2: the highlight over the booster.
    engine::Vec2 at = button->convertToWorldSpace(
        {button->getContentSize().width / 2, button->getContentSize().height / 2});
    auto* highlight = engine::ui::ImageView::create("help/help_mask_20.png");
    // Without the highlight picture the rectangle stays empty at the button's centre.
    engine::Rect rect(at, engine::Size());
    if (highlight) {
        highlight->setName("HighlightImage");
        // This is a world point used as a position inside the mask, which holds only while the
        // mask's origin lies at the world's origin.
        highlight->setPosition(at);
        mask->addChild(highlight);
        engine::Size size = highlight->getContentSize();
        // Turns the centre into a lower left corner: a 200 x 200 picture centred at (300, 500)
        // gives a rectangle starting at (200, 400).
        rect = engine::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    }
    // Step 3.
    window_parts::layMaskPanels(mask, rect, engine::Director::getInstance()->getWinSize(),
                                MASK_OPACITY);
    // Step 4: the tip; the start window stays open below it.
    m_helpTipWindow = GameHelpMaskTips::create(HELP_TIP_FIRST + position, 0, -1, false);
    // The tip number is 44 plus the position, so the three boosters use 44 to 46.
    if (m_helpTipWindow) {
        // The back key closes the tip alone; the mask goes with it.
        m_helpTipWindow->setOnClosed([this](engine::Node*) {
            // The reference is dropped first, so that closeHelpMask finds no tip and does not
            // close it a second time.
            m_helpTipWindow.reset();
            closeHelpMask();
        });
        TQWindowsManager::getInstance()->showWindowWithCloseOthers(m_helpTipWindow.get(), false,
                                                                   true);
        // Lets the start window take touches while the tip is open, so the highlighted booster can
        // be tapped; onToolClicked then removes the mask.
        TQWindowsManager::getInstance()->setAllWindowsTouchable(true);
    }
}

// May be called at any time, also with nothing shown. The tip's callback is cleared before it is
// closed, or it would call back into this function.
void GameStartShow::closeHelpMask() {
    if (m_helpMaskNode) {
        m_helpMaskNode->removeFromParentAndCleanup(true);
        m_helpMaskNode = nullptr;
    }
    if (m_helpTipWindow) {
        m_helpTipWindow->setOnClosed(nullptr);
        m_helpTipWindow->closeWindow();
        m_helpTipWindow.reset();
    }
}

GameStartShow::~GameStartShow() {
    // The tip may outlive this window (its closing slide); it must not call back into it.
    if (m_helpTipWindow) {
        m_helpTipWindow->setOnClosed(nullptr);
    }
}

void GameStartShow::endAnim() {
    // The leaderboard hangs on the window and not on the content panel, so it needs a slide of its
    // own.
    window_parts::slideLeaderboardOut(m_leaderboard, window_parts::LEADERBOARD_GONE_Y);
    TQWindow::endAnim();
}
