#include "engine/textures/Texture2D.h"

#include "engine/director/Director.h"

namespace engine {

Texture2D* Texture2D::create(const std::string& fullPath, const TextureHandle& handle,
                             Renderer* renderer) {
    auto* texture = new Texture2D();
    texture->m_path = fullPath;
    texture->m_handle = handle;
    texture->m_renderer = renderer;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    // Only the renderer that loaded the image knows its handle; if the host has installed
    // another one since, the old handle went with it.
    if (m_handle.valid() && m_renderer && Director::getInstance()->getRenderer() == m_renderer) {
        m_renderer->unloadTexture(m_handle);
    }
}

} // namespace engine
