#pragma once

// The stage the board benches play on. startBenchScene(): the log silenced, a fresh director at
// 720 x 1280 with the game's design width, and a running scene after its first frame.
// endBenchScene(): the board, the director and what waits in the autorelease pool taken down.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"

#include <string>

inline engine::Scene* startBenchScene() {
    // The benches run without the art; the log would only report missing frames.
    engine::setLogSink([](const std::string&) {});
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    return scene;
}

inline void endBenchScene() {
    GameBase::clearInstance();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->drain();
}
