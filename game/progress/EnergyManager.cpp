#include "game/progress/EnergyManager.h"

#include "engine/base/Singletons.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <cstdio>

namespace {

std::int32_t nowSeconds() {
    return static_cast<std::int32_t>(engine::getClock().nowSeconds());
}

} // namespace

namespace {
engine::Singleton<EnergyManager> s_instance;
} // namespace

EnergyManager* EnergyManager::getInstance() {
    return s_instance.get([] { return new EnergyManager(); },
                          [](EnergyManager* instance) { delete instance; });
}

void EnergyManager::setPower(std::int32_t power) {
    if (power > m_maxPower) {
        m_lastRecoveryTime = nowSeconds();
        power = m_maxPower;
    }
    m_power = power;
}

std::int32_t EnergyManager::checkPowerRecovery() {
    return checkPowerRecovery([this] { savePowerData(); });
}

std::int32_t EnergyManager::checkPowerRecovery(const std::function<void()>& onCredited) {
    // 64-bit arithmetic: a clock far from the saved time must not overflow.
    const std::int64_t elapsed = static_cast<std::int64_t>(nowSeconds()) - m_lastRecoveryTime;
    // Truncation toward zero: a clock set backwards credits nothing and moves nothing.
    const std::int64_t points = elapsed / kRecoveryInterval;
    if (points > 0) {
        m_lastRecoveryTime =
            static_cast<std::int32_t>(m_lastRecoveryTime + points * kRecoveryInterval);
        // 64-bit: the maximum comes from saved data and may be INT_MAX. Reaching past it fills
        // the bar and restarts the clock, as setPower does.
        const std::int64_t power = static_cast<std::int64_t>(m_power) + points;
        if (power > m_maxPower) {
            m_lastRecoveryTime = nowSeconds();
            m_power = m_maxPower;
        } else {
            m_power = static_cast<std::int32_t>(power);
        }
        if (onCredited) {
            onCredited();
        }
    }
    return static_cast<std::int32_t>(elapsed - points * kRecoveryInterval);
}

std::string EnergyManager::countdownText(std::int32_t secondsRun) {
    const std::int32_t left = std::clamp(kRecoveryInterval - secondsRun, 0, kRecoveryInterval);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(left / 60),
                  static_cast<int>(left % 60));
    return text;
}

bool EnergyManager::costPower(std::int32_t amount) {
    if (m_power >= m_maxPower) {
        // Recovery time is not banked while the bar is full.
        m_lastRecoveryTime = nowSeconds();
    }
    checkPowerRecovery();
    if (m_power < amount) {
        return false;
    }
    setPower(m_power - amount);
    return true;
}
