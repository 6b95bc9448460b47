#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows its children only inside the stencil's shape, or only outside it when inverted. The
// stencil is a node of its own (not a child) positioned in this node's space; its shape is the
// union of its visible draw-node polygons and sprite quads, read anew every frame.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return m_stencil.get(); }
    void setStencil(Node* stencil);
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    // For sprite stencils with transparent pixels: only pixels whose alpha exceeds the
    // threshold would clip. Shapes here are whole quads, so the value is kept for backends.
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }

    // The clip region for a node-to-world transform of this node.
    ClipRegion computeClipRegion(const AffineTransform& transform) const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity) override;
    void onEnter() override;
    void onExit() override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> m_stencil;
    bool m_inverted = false;
    float m_alphaThreshold = 1;
};

} // namespace engine
