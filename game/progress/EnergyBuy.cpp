/*
 * Runs the window that sells energy for gems, either one point or all the missing ones. init wires
 * the two buy buttons by tag, refreshes the display once and then schedules updatePower to repeat.
 * Each refresh first lets EnergyManager credit the points regained with time, then shows the
 * count-down and prices or the full state. A tap goes to onBuyClicked, which works out the missing
 * points and the price again, takes the gems, and only then adds the energy and saves it.
 */
#include "game/progress/EnergyBuy.h"

#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/CoinManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/ShopCatalogue.h"

#include <string>

namespace {

const engine::Color4B kOutline(21, 117, 6, 255);

} // namespace

EnergyBuy* EnergyBuy::create() {
    return engine::createAutoreleased<EnergyBuy>();
}

bool EnergyBuy::init() {
    // Step 1.
    if (!TQWindow::init() || !loadContentFromLayout(LAYOUT)) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setScale(AutoSceneSize::getInstance()->boardScale);
    UIUtils::bindButton(panel, "CloseButton", [this](engine::Ref*) { closeWindow(); });
    for (int i = 1; i <= 2; ++i) {
        const std::string index = std::to_string(i);
        if (engine::Node* row = UIUtils::seekNodeByName(panel, "BuyBgSprite_" + index)) {
            // Both rows hold a button of the same name, so the search starts at the row and not at
            // the panel. Nodes the layout lacks are skipped without failing init.
            if (auto* buy = UIUtils::bindButton(
                    row, "BuyButton", [this](engine::Ref* sender) { onBuyClicked(sender); })) {
                // Row 1 gets tag 0 (REFILL_TAG) and row 2 gets tag 1 (ONE_POINT_TAG). onBuyClicked
                // tells the offers apart by this alone, so rows and tag constants must change
                // together.
                buy->setTag(i - 1);
            }
        }
        if (auto* cost = UIUtils::seekNodeByName<engine::ui::Text>(panel, "CostText_" + index)) {
            cost->enableOutline(kOutline, 2);
            // Both rows start with the single-point price; updatePower replaces the one in row 1
            // once two or more points are missing.
            cost->setString(std::to_string(shop_catalogue::kEnergyPointPrice));
        }
    }
    if (auto* close =
            UIUtils::bindButton(panel, "CloseBigButton", [this](engine::Ref*) { closeWindow(); })) {
        if (engine::ui::Text* title = close->getTitleRenderer()) {
            title->enableOutline(kOutline, 3);
        }
    }
    // The 0 marks this as the opening call, which updatePower uses to place the heart when the bar
    // is already full.
    updatePower(0);
    schedule([this](float dt) { updatePower(dt); }, REFRESH_INTERVAL, POWER_SCHEDULE);
    setAnims(WINDOW_ANIM_TOP);
    return true;
}

void EnergyBuy::setShown(const char* name, bool shown) {
    if (engine::Node* node = UIUtils::seekNodeByName(m_contentNode.get(), name)) {
        node->setVisible(shown);
    }
}

void EnergyBuy::updatePower(float dt) {
    engine::Node* panel = m_contentNode.get();
    EnergyManager* energy = EnergyManager::getInstance();
    auto* heartText = UIUtils::seekNodeByName<engine::ui::Text>(panel, "HeartText");
    // Step 2 (recovery first, so a point regained meanwhile counts).
    const std::int32_t intoInterval = energy->checkPowerRecovery();
    const std::int32_t missing = energy->getMaxPower() - energy->getPower();
    if (missing > 0) {
        if (heartText) {
            heartText->setString("+1 in " + EnergyManager::countdownText(intoInterval));
        }
        setShown("CloseBigButton", false);
        // With a maximum of 8 and 5 points left, 3 are missing and a refill is offered. With 7
        // left, a refill would give the same as the single point, so its row is hidden.
        const bool refill = missing >= 2;
        setShown("BuyBgSprite_1", refill);
        setShown("CostText_1", refill);
        if (refill) {
            m_refillPrice = shop_catalogue::energyRefillPrice(missing);
            if (auto* cost = UIUtils::seekNodeByName<engine::ui::Text>(panel, "CostText_1")) {
                cost->setString(std::to_string(m_refillPrice));
            }
        }
        return;
    }
    if (heartText) {
        heartText->setString("FULL");
    }
    for (const char* name :
         {"PlusSprite", "BuyBgSprite_1", "BuyBgSprite_2", "CostText_1", "CostText_2"}) {
        setShown(name, false);
    }
    setShown("CloseBigButton", true);
    // These shifts are relative to the current position, so they must happen once only; on every
    // refresh the heart would drift by another 60 and the text by another 70. A bar that fills
    // while the window is open goes through here with a nonzero dt and leaves both in place.
    if (dt == 0) {
        if (engine::Node* heart = UIUtils::seekNodeByName(panel, "HeartSprite")) {
            heart->setPositionY(heart->getPositionY() - 60);
        }
        if (heartText) {
            heartText->setPositionY(heartText->getPositionY() - 70);
        }
    }
}

void EnergyBuy::onBuyClicked(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    // A sender that is not a node gets -1, which matches neither offer and ends in the early
    // return below.
    const int tag = node ? node->getTag() : -1;
    EnergyManager* energy = EnergyManager::getInstance();
    // Read again at the tap instead of using m_refillPrice, which is only the price last shown.
    // Recovery is not run here, so points regained since the last refresh are not yet counted.
    const std::int32_t missing = energy->getMaxPower() - energy->getPower();
    // A full bar sells nothing (its buttons are hidden; a tap that still arrives is ignored).
    if ((tag != REFILL_TAG && tag != ONE_POINT_TAG) || missing <= 0 ||
        (tag == REFILL_TAG && missing < 2)) {
        return;
    }
    const std::int32_t price = tag == REFILL_TAG ? shop_catalogue::energyRefillPrice(missing)
                                                 : shop_catalogue::kEnergyPointPrice;
    // Payment comes first, so a refusal leaves the energy untouched. Nothing after cleanWindow
    // uses a member of this window, and that should stay so, since the window may not outlive the
    // call.
    if (!CoinManager::getInstance()->changeGemAmount(-price, -1)) {
        TQWindowsManager::getInstance()->cleanWindow(this);
        CoinBuyScene::open(CoinBuyScene::GEM_PAGE);
        return;
    }
    if (tag == REFILL_TAG) {
        // Setting exactly the maximum does not restart the recovery clock, as setPower does that
        // only above it. costPower restarts it when points are next spent from a full bar.
        energy->setPower(energy->getMaxPower());
    } else {
        energy->addPower(1);
    }
    // The gems are saved already; the energy they bought is saved with them at once.
    energy->savePowerData();
    engine::log("[EnergyBuy] bought %s for %d gems", tag == REFILL_TAG ? "a refill" : "one point",
                price);
}
