/*
 * Runs the stored save call-back; without one, saving does nothing.
 */
#include "Classes/TQEnergyManager.h"

void TQEnergyManager::savePowerData() {
    if (m_saveCallback) {
        m_saveCallback();
    }
}
