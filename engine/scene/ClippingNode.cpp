/*
 * Draws a node's children within a clip region built from the shapes of a separate stencil node.
 * Each visit gathers the stencil subtree's polygons in world space, opens the clip, runs the
 * ordinary Node::visit and closes the clip. The stencil is not in the child list, so enter and
 * exit have to be passed on to it by hand.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Adds the shapes of a stencil subtree in drawing order; hidden nodes add nothing.
void collectShapes(const Node* node, const AffineTransform& transform,
                   std::vector<std::vector<Vec2>>& out) {
    if (!node->isVisible()) {
        return;
    }
    if (auto* drawNode = dynamic_cast<const DrawNode*>(node)) {
        // getPolygons returns a copy, so the points can be transformed in place and moved out
        // without touching the draw node.
        for (std::vector<Vec2>& polygon : drawNode->getPolygons()) {
            for (Vec2& point : polygon) {
                point = transform.apply(point);
            }
            out.push_back(std::move(polygon));
        }
    } else if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        if (sprite->getTexture()) {
            Quad quad = sprite->getWorldQuad(transform);
            out.emplace_back(quad.begin(), quad.end());
        }
    }
    // Runs for every visible node, so a plain node adds no shape of its own but still contributes
    // its descendants' shapes.
    for (const Node* child : node->getChildren()) {
        collectShapes(child, transform.concat(child->getNodeToParentTransform()), out);
    }
}

} // namespace

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() {
    if (m_stencil && m_stencil->isRunning()) {
        m_stencil->onExit();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) {
        return;
    }
    // The old stencil exits while m_stencil still refers to it, before the assignment lets it go.
    if (m_stencil && m_stencil->isRunning()) {
        m_stencil->onExit();
    }
    m_stencil = stencil;
    // Under a node that is not running the stencil waits for onEnter below.
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
    }
}

ClipRegion ClippingNode::computeClipRegion(const AffineTransform& transform) const {
    ClipRegion region;
    region.inverted = m_inverted;
    if (m_stencil) {
        collectShapes(m_stencil.get(), transform.concat(m_stencil->getNodeToParentTransform()),
                      region.polygons);
    }
    return region;
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform,
                         std::uint8_t parentOpacity) {
    if (!isVisible()) {
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    renderer.beginClip(computeClipRegion(transform));
    // Takes the parent's transform, not the one computed above: Node::visit applies this node's
    // own transform itself, and it would otherwise count twice.
    Node::visit(renderer, parentTransform, parentOpacity);
    renderer.endClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) {
        m_stencil->onEnter();
    }
}

void ClippingNode::onExit() {
    if (m_stencil) {
        m_stencil->onExit();
    }
    Node::onExit();
}

} // namespace engine
