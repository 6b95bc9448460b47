#pragma once

#include "engine/platform/FileUtils.h"
#include "tests/support/SceneFixture.h"

// A running scene with the shipped assets as the resource root, so that fonts are real.
class UiFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(M3_SOURCE_ASSET_DIR);
        step(); // the scene starts running
    }
};
