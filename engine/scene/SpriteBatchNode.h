#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/textures/Texture2D.h"

#include <string>

namespace engine {

// A parent for sprites that all show frames of one texture, so that a backend can draw them
// together. It draws nothing itself: visiting it draws its children in order.
class SpriteBatchNode : public Node {
public:
    // Null (and the texture cache's log line) when the image is missing. The capacity is a
    // hint of how many children to expect.
    static SpriteBatchNode* create(const std::string& fileName, int capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = 29);

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    int getCapacity() const { return m_capacity; }

protected:
    SpriteBatchNode() = default;

private:
    RefPtr<Texture2D> m_texture;
    int m_capacity = 0;
};

} // namespace engine
