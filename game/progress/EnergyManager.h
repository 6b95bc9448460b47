#pragma once

#include "Classes/TQEnergyManager.h"

#include <cstdint>
#include <functional>
#include <string>

// Energy ("power"): one point starts a level; one point comes back every 540 seconds of
// device time up to the maximum. Energy above the maximum is never kept.
class EnergyManager : public TQEnergyManager {
public:
    static constexpr std::int32_t kRecoveryInterval = 540;
    static constexpr std::int32_t kDefaultMaxPower = 8;

    static EnergyManager* getInstance();

    void initData() {}

    std::int32_t getPower() const { return m_power; }
    // Above the maximum: cut to it and restart the recovery clock at now. Does not save.
    void setPower(std::int32_t power);
    void addPower(std::int32_t amount) { setPower(m_power + amount); }

    // Credits the points regained since the last recovery and returns the seconds already run
    // in the current interval. Saves through `savePowerData()` when it credited any.
    std::int32_t checkPowerRecovery();
    // The same, but runs `onCredited` (when set) instead of `savePowerData()`.
    std::int32_t checkPowerRecovery(const std::function<void()>& onCredited);
    template <class T> std::int32_t checkPowerRecovery(T* target, void (T::*method)()) {
        return checkPowerRecovery(
            target ? std::function<void()>([target, method] { (target->*method)(); })
                   : std::function<void()>());
    }

    // What is left of the current interval as "mm:ss", from the seconds already run in it (as
    // checkPowerRecovery returns them). A clock set back gives a negative run: the count-down
    // never shows more than a whole interval or less than nothing.
    static std::string countdownText(std::int32_t secondsRun);

    // Spends `amount` points when there are enough; does not save.
    bool costPower(std::int32_t amount);

    std::int32_t getMaxPower() const { return m_maxPower; }
    void setMaxPower(std::int32_t maxPower) { m_maxPower = maxPower; }
    std::int32_t getLastRecoveryTime() const { return m_lastRecoveryTime; }
    void setLastRecoveryTime(std::int32_t time) { m_lastRecoveryTime = time; }

private:
    EnergyManager() = default;

    std::int32_t m_lastRecoveryTime = 0;
    std::int32_t m_power = 0;
    std::int32_t m_maxPower = 0;
};
