#pragma once

#include "Classes/TQAudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/base/Singletons.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// 5 March 2010 09:07:03 UTC, a Friday.
constexpr std::int64_t kStoreTestNow = 1267780023;

// Saved data as a fresh process finds it: a new empty store folder, a test clock at
// kStoreTestNow (UTC+0), the headless audio backend. Counts completed flushes and records every
// key written or removed.
class FreshStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock = engine::installTestClock(kStoreTestNow, 0);
        engine::setAudioBackend(nullptr);
        freshProcess();
    }
    void TearDown() override {
        store()->setFlushHook(nullptr);
        store()->setWriteHook(nullptr);
        engine::setClock(nullptr);
    }

    // What a new start sees: every singleton made anew, the store reloaded from its file.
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

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
    static TQAudioManager* audio() { return TQAudioManager::getInstance(); }
    static engine::HeadlessAudioBackend* device() { return engine::getHeadlessAudioBackend(); }

    TempDir m_dir;
    engine::TestClock* m_clock = nullptr;
    int m_flushes = 0;
    // Every key written or removed and every completed flush ("flush"), in order.
    std::vector<std::string> m_writes;
};

} // namespace testing_support
