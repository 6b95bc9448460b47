/*
 * Fills a sign-in window with day names and coin rewards, and pays the reward when the base window
 * calls back. The base init has to succeed first, because the panel and the signed state are read
 * straight after it. Labels and payout both go through rewardCoins, so the amount shown for a day
 * is the amount paid.
 */
#include "game/progress/DailySign.h"

#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/CoinManager.h"

#include <array>
#include <string>

namespace {

// Indexed from 0, while the layout's panels count from 1: Day4Panel shows entry 3, which is 500.
constexpr std::array<std::int32_t, kSignLadderDays> kDayCoins{200, 200, 200, 500, 500, 800, 1500};

void showButtonImages(engine::Node* panel, const char* normal, const char* pressed) {
    if (auto* button = UIUtils::seekNodeByName<engine::ui::Button>(panel, "SignButton")) {
        button->loadTextureNormal(normal);
        button->loadTexturePressed(pressed);
    }
}

} // namespace

std::int32_t DailySign::rewardCoins(int day) {
    // A day outside the ladder earns 0, which also keeps the index inside the table.
    if (day < 0 || day >= kSignLadderDays) {
        return 0;
    }
    return kDayCoins[static_cast<std::size_t>(day)];
}

DailySign* DailySign::create() {
    return engine::createAutoreleased<DailySign>();
}

bool DailySign::init() {
    if (!TQDailySignWindow::init()) {
        return false;
    }
    m_basePanel->setScale(AutoSceneSize::getInstance()->boardScale);
    for (int d = 1; d <= kSignLadderDays; ++d) {
        engine::Node* day =
            UIUtils::seekNodeByName(m_basePanel, "Day" + std::to_string(d) + "Panel");
        // A day missing from the layout is skipped and the others are still filled in.
        if (!day) {
            continue;
        }
        if (auto* text = UIUtils::seekNodeByName<engine::ui::Text>(day, "DayText")) {
            UIUtils::setTextWithKey(text, "daytext" + std::to_string(d) + ".title2");
            text->setTextColor(engine::Color4B(192, 41, 117, 255));
            text->enableOutline(engine::Color4B(255, 255, 255, 255), 1);
        }
        if (auto* text = UIUtils::seekNodeByName<engine::ui::Text>(day, "CoinText")) {
            text->setString("\u00d7" + std::to_string(rewardCoins(d - 1)));
            text->enableOutline(engine::Color4B(35, 149, 173, 255), 1);
        }
    }
    if (auto* title = UIUtils::seekNodeByName<engine::Sprite>(m_basePanel, "TitleTextSprite")) {
        title->setTexture(TITLE_IMAGE);
    }
    if (m_signedToday) {
        showButtonImages(m_basePanel, SIGNED_IMAGE, SIGNED_PRESSED_IMAGE);
    } else {
        showButtonImages(m_basePanel, SIGN_IMAGE, SIGN_PRESSED_IMAGE);
    }
    // The argument is dropped, since rewardCallback takes the day from m_signDay.
    setRewardFunc([this](int) { rewardCallback(); });
    return true;
}

void DailySign::rewardCallback() {
    // m_signDay serves directly as the zero-based index, so a value of 6 pays 1500. The event
    // below logs the same zero-based number.
    CoinManager::getInstance()->changeCoinAmount(rewardCoins(m_signDay), -1);
    std::string day = std::to_string(m_signDay);
    TQAnalytics::getInstance()->logEvent("DailySign", "Day", day.c_str());
    // The signed picture is used for both states, so pressing the button no longer changes its
    // look.
    showButtonImages(m_basePanel, SIGNED_IMAGE, SIGNED_IMAGE);
}
