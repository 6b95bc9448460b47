#pragma once

#include "engine/base/Color.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <string>

namespace testing_support {

// A stepped scene whose resources live in a fresh temporary folder, with empty texture and
// sprite-frame caches, and a recording renderer to draw trees with.
class DrawableFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        m_savedFiles = *engine::FileUtils::getInstance();
        engine::FileUtils::getInstance()->setResourceRoot(m_dir.path());
        engine::FileUtils::getInstance()->setSearchPaths({});
        clearCaches();
    }
    void TearDown() override {
        clearCaches();
        *engine::FileUtils::getInstance() = m_savedFiles;
        SceneFixture::TearDown();
    }
    static void clearCaches() {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    std::string file(const std::string& name) const { return m_dir.file(name); }
    void png(const std::string& name, int width, int height) const {
        writePngHeader(file(name), width, height);
    }
    void text(const std::string& name, const std::string& content) const {
        writeTextFile(file(name), content);
    }
    // Draws a tree as the director does, in a frame of its own, and returns the record.
    RecordingRenderer& draw(engine::Node* root) {
        m_renderer.beginFrame(engine::Color4B::BLACK);
        root->visit(m_renderer, engine::AffineTransform::IDENTITY, 255);
        return m_renderer;
    }

    TempDir m_dir;
    engine::FileUtils m_savedFiles;
    RecordingRenderer m_renderer;
};

// Wraps a body in the XML and <plist> lines every property list starts with.
inline std::string plistDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

} // namespace testing_support
