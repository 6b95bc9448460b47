/*
 * Makes autoreleased batch nodes that hold one texture; without a texture both factories return
 * null, and the capacity is stored as given without reserving room for children.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/textures/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileName, int capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    if (!texture) {
        return nullptr;
    }
    auto* batch = new SpriteBatchNode();
    batch->m_texture = texture;
    batch->m_capacity = capacity;
    batch->autorelease();
    return batch;
}

} // namespace engine
