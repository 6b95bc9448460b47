/*
 * Supplies the test class and the state dump shared by the progress tests. startGame stands for a
 * restart: it brings the singletons back to a fresh process and then has DataManager load the
 * saved progress into them. gameState turns what the managers hold into text, so that two runs can
 * be compared with one equality check.
 */
#pragma once

#include "Classes/TQAudioManager.h"
#include "Classes/TQDate.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "tests/support/FreshStoreTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace progress_test {

constexpr std::int64_t kNow = testing_support::kStoreTestNow;

using testing_support::LogCapture;

// Every singleton of the saved data back to a fresh process, with the game's owners at hand.
class ProgressTest : public testing_support::FreshStoreTest {
protected:
    // The reset has to come first, so that what the owners hold afterwards comes from the store or
    // from defaults.
    void startGame() {
        freshProcess();
        data()->loadGameData();
    }

    // Static, so that the captureless lambdas in the test tables can call them.
    static DataManager* data() { return DataManager::getInstance(); }
    static EnergyManager* energy() { return EnergyManager::getInstance(); }
    static CoinManager* coins() { return CoinManager::getInstance(); }
    static LevelManager* levels() { return LevelManager::getInstance(); }
};

// Everything the owners hold after loading, as one comparable text.
inline std::string gameState() {
    std::ostringstream out;
    EnergyManager* e = EnergyManager::getInstance();
    CoinManager* c = CoinManager::getInstance();
    LevelManager* l = LevelManager::getInstance();
    DataManager* d = DataManager::getInstance();
    TQAudioManager* a = TQAudioManager::getInstance();
    out << "power " << e->getPower() << "/" << e->getMaxPower() << " at "
        << e->getLastRecoveryTime() << "; coins " << c->getCurrentCoin() << " gems "
        << c->getCurrentGem() << "; unlocked " << l->getUnlockedMaxLevel() << "; stars";
    for (int v : l->getBestStars()) {
        out << ' ' << v;
    }
    out << "; scores";
    for (int v : l->getBestScores()) {
        out << ' ' << v;
    }
    out << "; tools";
    for (int t = 0; t < DataManager::kToolCount; ++t) {
        // An n follows the count when isNewShowed is set, so 3n and 3 compare as different.
        out << ' ' << d->getToolHoldCount(t) << (d->getToolInfo(t)->isNewShowed() ? "n" : "");
    }
    out << "; music " << a->isBackgroundMusicOn() << " effects " << a->isSoundEffectOn()
        << "; help";
    // Covers levels 1 to 12 only; a level without steps adds no digit.
    for (int level = 1; level <= 12; ++level) {
        for (int step = 0; step < d->getHelpCountByStage(level); ++step) {
            out << (d->getIfHelpShowed(step, level) ? '1' : '0');
        }
    }
    return out.str();
}

} // namespace progress_test
