#pragma once

#include "Classes/TQWindow.h"

#include <cstdint>

namespace engine {
class Ref;
}

// The energy window: the time to the next point, one point for 100 gems, and a refill to the
// maximum (60 gems per missing point) when two or more points are missing. Short of gems, the
// window goes and the shop opens on its gem page.
class EnergyBuy : public TQWindow {
public:
    static constexpr const char* LAYOUT = "EnergyBuy.csb";
    static constexpr const char* POWER_SCHEDULE = "PowerSchedule";
    static constexpr float REFRESH_INTERVAL = 0.2f;
    // Buy button tags.
    static constexpr int REFILL_TAG = 0;
    static constexpr int ONE_POINT_TAG = 1;

    // Null when the layout is missing.
    static EnergyBuy* create();
    bool init() override;

    // Shows the count-down, the prices on offer, or "FULL".
    void updatePower(float dt);
    void onBuyClicked(engine::Ref* button);

    // The refill price last shown.
    std::int32_t getRefillPrice() const { return m_refillPrice; }

private:
    EnergyBuy() = default;
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&...);
    void setShown(const char* name, bool shown);

    std::int32_t m_refillPrice = 0;
};
