#pragma once

#include "Classes/TQAudioManager.h"
#include "Classes/TQDate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/base/Singletons.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace classes_test {

// 5 March 2010 09:07:03 UTC, a Friday.
constexpr std::int64_t kNow = 1267780023;

using testing_support::LogCapture;

// The maker library's saved settings as a fresh process finds them: a new empty store folder, a
// test clock at kNow (UTC+0), the headless audio backend. Counts completed flushes.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock = engine::installTestClock(kNow, 0);
        engine::setAudioBackend(nullptr);
        freshProcess();
    }
    void TearDown() override {
        store()->setFlushHook(nullptr);
        engine::setClock(nullptr);
    }

    // What a new start sees: every singleton made anew, the store reloaded from its file.
    void freshProcess() {
        engine::destroySingletons();
        store()->setDataDirectory(m_dir.path());
        m_flushes = 0;
        store()->setFlushHook([this](engine::KeyValueStore::FlushStep step) {
            if (step == engine::KeyValueStore::FlushStep::DirectorySynced) {
                ++m_flushes;
            }
        });
    }

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
    static TQAudioManager* audio() { return TQAudioManager::getInstance(); }
    static engine::HeadlessAudioBackend* device() { return engine::getHeadlessAudioBackend(); }

    testing_support::TempDir m_dir;
    engine::TestClock* m_clock = nullptr;
    int m_flushes = 0;
};

} // namespace classes_test
