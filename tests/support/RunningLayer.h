#pragma once

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace testing_support {

// The running scene's first child layer of type T (the title, the map, the level, the shop), or
// null when the scene holds none.
template <typename T> T* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

} // namespace testing_support
