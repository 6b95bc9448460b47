/*
 * Loads images through the director's renderer and shares the resulting textures. A request goes
 * from the name to m_byName, then to the resolved path and m_textures, and reaches the renderer
 * only when both miss. m_textures owns a reference to each texture, while m_byName holds plain
 * pointers into it, so whatever erases from m_textures must clear m_byName as well.
 */
#include "engine/textures/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scheduler/Scheduler.h"

#include <unordered_set>

namespace engine {

namespace {
Singleton<TextureCache> s_instance;
} // namespace

TextureCache* TextureCache::getInstance() {
    return s_instance.get([] { return new TextureCache(); },
                          [](TextureCache* instance) { delete instance; });
}

Texture2D* TextureCache::addImage(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    // After a change of search paths the same name may lead to another file, so the name shortcuts
    // are dropped. m_textures is keyed by full path and stays valid.
    if (m_byNameGeneration != files->getSearchGeneration()) {
        m_byName.clear();
        m_byNameGeneration = files->getSearchGeneration();
    }
    if (auto known = m_byName.find(name); known != m_byName.end()) {
        return known->second;
    }
    std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        log("texture not found: %s", name.c_str());
        return nullptr;
    }
    Texture2D* texture = nullptr;
    // Different names can resolve to one path, such as a short name and the full path; they share
    // one texture.
    if (auto it = m_textures.find(path); it != m_textures.end()) {
        texture = it->second.get();
    } else {
        Renderer* renderer = Director::getInstance()->getRenderer();
        TextureHandle handle = renderer ? renderer->loadTexture(path) : TextureHandle();
        // Failures are not remembered, so the next request for the name tries the load again.
        if (!handle.valid()) {
            return nullptr;
        }
        texture = Texture2D::create(path, handle, renderer);
        m_textures.emplace(path, texture);
    }
    m_byName.emplace(name, texture);
    return texture;
}

void TextureCache::preloadImages(const std::vector<std::string>& names) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        return;
    }
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        // m_textures is not filled until the batch has loaded, so it cannot catch repeats within
        // the list; `seen` does, and "a.png" given twice is loaded once.
        if (!path.empty() && !m_textures.count(path) && seen.insert(path).second) {
            paths.push_back(std::move(path));
        }
    }
    std::vector<TextureHandle> handles = renderer->loadTextures(paths);
    // Handles are matched to paths by position. An image that failed is skipped here, and addImage
    // will try it again.
    for (std::size_t i = 0; i < paths.size() && i < handles.size(); ++i) {
        if (handles[i].valid()) {
            m_textures.emplace(paths[i], Texture2D::create(paths[i], handles[i], renderer));
        }
    }
}

void TextureCache::addImageAsync(const std::string& name,
                                 std::function<void(Texture2D*)> completion) {
    // Images are small and the headless backend reads only headers, so the load itself is
    // done when the completion runs; what callers rely on is that it runs in a later frame.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [this, name, completion = std::move(completion)]() {
            Texture2D* texture = addImage(name);
            if (completion) {
                completion(texture);
            }
        });
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    // A name that no longer resolves is used as the key itself, so a texture can still be found by
    // its full path.
    auto it = m_textures.find(path.empty() ? name : path);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            // Cleared before the erase, which may destroy the texture. The whole map goes because
            // several names may point to it.
            m_byName.clear();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (Texture2D* texture = getTextureForKey(name)) {
        removeTexture(texture);
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one is the reference held by m_textures itself.
        if (it->second->getReferenceCount() == 1) {
            m_byName.clear();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    m_byName.clear();
    m_textures.clear();
}

} // namespace engine
