#pragma once

namespace engine {
class Node;
}

// Small effects shared by the screens.
class EffectUtils {
public:
    // A jiggle: scales to 1.15, 0.9, 1.1, 0.95, 1.05 and 1.0, 0.1 s each, as one action with
    // `tag`, so the caller can find or stop it.
    static void addNodeJogglingEffect(engine::Node* node, int tag);
};
