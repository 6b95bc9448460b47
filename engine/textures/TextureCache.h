#pragma once

#include "engine/base/RefPtr.h"
#include "engine/textures/Texture2D.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Loads each image once and keeps it, keyed by its full path. Names are resolved through
// FileUtils' search paths. Loads go through the director's renderer. A name asked for again
// gives its texture without a new file search (sprites made every frame cost no file-system
// calls) until the resource root or search paths change or a texture is removed.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of an image resource (a name or a full path), loaded on first use; null and
    // the log line "texture not found: <name>" when no search path holds it, null and the
    // renderer's log line when the file is not a readable image.
    Texture2D* addImage(const std::string& name);
    // Like addImage, but `completion` runs on the main thread in a later frame (never inside
    // this call), with the texture or null.
    void addImageAsync(const std::string& name, std::function<void(Texture2D*)> completion);

    // Loads the images of `names` not loaded yet in one go, so that the renderer may decode
    // them in parallel; a scene calls it with what it shows before it builds. Names no search
    // path holds are left to addImage, which reports them.
    void preloadImages(const std::vector<std::string>& names);

    // The cached texture of a name, without loading; null when not loaded.
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    // Drops the textures nothing else retains.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;

    std::unordered_map<std::string, RefPtr<Texture2D>> m_textures;
    // The textures addImage gave by the name asked for, valid for one search generation.
    std::unordered_map<std::string, Texture2D*> m_byName;
    std::uint64_t m_byNameGeneration = 0;
};

} // namespace engine
