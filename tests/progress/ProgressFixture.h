#pragma once

#include "Classes/TQAudioManager.h"
#include "Classes/TQDate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/base/Singletons.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace progress_test {

// 5 March 2010 09:07:03 UTC, a Friday.
constexpr std::int64_t kNow = 1267780023;

using testing_support::LogCapture;

// Every singleton of the saved data back to a fresh process: a new empty store folder, a test
// clock at kNow (UTC+0), the headless audio backend. Counts completed flushes.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock = engine::installTestClock(kNow, 0);
        engine::setAudioBackend(nullptr);
        freshProcess();
    }
    void TearDown() override {
        store()->setFlushHook(nullptr);
        store()->setWriteHook(nullptr);
        engine::setClock(nullptr);
    }

    // What a new start of the game sees: every singleton made anew, the store reloaded from
    // its file.
    void freshProcess() { freshProcessAt(m_dir.path()); }
    void freshProcessAt(const std::string& dir) {
        engine::destroySingletons();
        store()->setDataDirectory(dir);
        m_flushes = 0;
        m_writes.clear();
        store()->setFlushHook([this](engine::KeyValueStore::FlushStep step) {
            if (step == engine::KeyValueStore::FlushStep::DirectorySynced) {
                ++m_flushes;
                m_writes.push_back("flush");
            }
        });
        store()->setWriteHook([this](const std::string& key) { m_writes.push_back(key); });
    }
    void startGame() {
        freshProcess();
        data()->loadGameData();
    }

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
    static DataManager* data() { return DataManager::getInstance(); }
    static EnergyManager* energy() { return EnergyManager::getInstance(); }
    static CoinManager* coins() { return CoinManager::getInstance(); }
    static LevelManager* levels() { return LevelManager::getInstance(); }
    static TQAudioManager* audio() { return TQAudioManager::getInstance(); }
    static engine::HeadlessAudioBackend* device() { return engine::getHeadlessAudioBackend(); }

    testing_support::TempDir m_dir;
    engine::TestClock* m_clock = nullptr;
    int m_flushes = 0;
    // Every key written or removed and every completed flush ("flush"), in order.
    std::vector<std::string> m_writes;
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
        out << ' ' << d->getToolHoldCount(t) << (d->getToolInfo(t)->isNewShowed() ? "n" : "");
    }
    out << "; music " << a->isBackgroundMusicOn() << " effects " << a->isSoundEffectOn()
        << "; help";
    for (int level = 1; level <= 12; ++level) {
        for (int step = 0; step < d->getHelpCountByStage(level); ++step) {
            out << (d->getIfHelpShowed(step, level) ? '1' : '0');
        }
    }
    return out.str();
}

} // namespace progress_test
