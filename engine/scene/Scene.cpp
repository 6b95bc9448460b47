/*
 * Builds the full-screen nodes: the root scene, a plain layer, and a layer filled with one colour.
 * Scene and Layer take their size from the director's window size at init, so the director must
 * know that size before either is created. LayerColor's factories and init() end in initWithColor,
 * which stores the colour in the node's colour and opacity; draw reads back the displayed values.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::onDesignSizeChanged(const Size& design) {
    setContentSize(design);
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // Made by hand because createAutoreleased takes no colour or size here; the layer is
    // autoreleased only once initialised, so the failure path can delete it directly.
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    Size size = Director::getInstance()->getWinSize();
    // Alpha 0 makes a default layer invisible: draw returns early until the opacity is raised.
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init, which calls
    // this method again without end. It also has to come first, since it sets the window size that
    // the next line replaces.
    Layer::init();
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& size = getContentSize();
    if (getDisplayedOpacity() == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    const Color3B& c = getDisplayedColor();
    renderer.drawPolygon({transform.apply({0, 0}), transform.apply({size.width, 0}),
                          transform.apply({size.width, size.height}),
                          transform.apply({0, size.height})},
                         Color4B(c.r, c.g, c.b, getDisplayedOpacity()));
}

} // namespace engine
