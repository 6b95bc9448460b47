#pragma once

#include <functional>

// Base of the energy owner: holds the call-back that saves energy.
class TQEnergyManager {
public:
    using SaveCallback = std::function<void()>;

    void setSaveCallback(SaveCallback callback) { m_saveCallback = std::move(callback); }
    // Runs the save call-back when one is set.
    void savePowerData();

protected:
    TQEnergyManager() = default;
    ~TQEnergyManager() = default;

    SaveCallback m_saveCallback;
};
