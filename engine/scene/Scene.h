#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen; sized to the design resolution, its origin at the bottom-left.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // Runs for every scene of the director's stack (and one waiting to run) when the design
    // resolution changes, e.g. when the window is resized. Screens override it to lay out
    // again for `design`; the default resizes the scene.
    virtual void onDesignSizeChanged(const Size& design);
};

// A full-screen node whose anchor does not move it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

} // namespace engine
