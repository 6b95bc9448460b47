#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

// An image loaded by the renderer: its full path, pixel size and the backend's handle. The
// texture cache creates and keeps textures; sprites and frames retain the ones they show.
class Texture2D : public Ref {
public:
    // Auto-released; `renderer` is the one that loaded `handle` and unloads it at the end.
    static Texture2D* create(const std::string& fullPath, const TextureHandle& handle,
                             Renderer* renderer);
    ~Texture2D() override;

    const std::string& getPath() const { return m_path; }
    const TextureHandle& getHandle() const { return m_handle; }
    int getPixelsWide() const { return m_handle.width; }
    int getPixelsHigh() const { return m_handle.height; }
    // Size in design units; textures are drawn at one unit per pixel.
    Size getContentSize() const {
        return Size(static_cast<float>(m_handle.width), static_cast<float>(m_handle.height));
    }

private:
    Texture2D() = default;

    std::string m_path;
    TextureHandle m_handle;
    Renderer* m_renderer = nullptr;
};

} // namespace engine
