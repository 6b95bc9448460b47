#pragma once

#include "engine/platform/FileUtils.h"
#include "tests/support/SceneFixture.h"

// A running scene with the shipped assets (layouts under "ccs", fonts, texts).
class ClassesFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(M3_SOURCE_ASSET_DIR);
        files->setSearchPaths({"ccs"});
        step(); // the scene starts running
    }
};
