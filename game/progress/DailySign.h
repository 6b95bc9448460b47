#pragma once

#include "Classes/TQDailySignWindow.h"

#include <cstdint>

// The game's daily sign-in: the ladder's texts and pictures and its coin rewards.
class DailySign : public TQDailySignWindow {
public:
    static constexpr const char* TITLE_IMAGE = "title_sign.png";
    static constexpr const char* SIGN_IMAGE = "btn_sign.png";
    static constexpr const char* SIGN_PRESSED_IMAGE = "btn_sign_pressed.png";
    static constexpr const char* SIGNED_IMAGE = "btn_signed.png";
    static constexpr const char* SIGNED_PRESSED_IMAGE = "btn_signed_pressed.png";

    // The coins of ladder day `day` (0..6); 0 outside the ladder.
    static std::int32_t rewardCoins(int day);

    // Null when the layout is missing.
    static DailySign* create();
    bool init() override;

private:
    DailySign() = default;
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&...);
    // Pays the coins of the day just signed and shows the button as signed.
    void rewardCallback();
};
