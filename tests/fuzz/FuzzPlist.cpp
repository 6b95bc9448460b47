// Sprite sheets and particle effects (one property list format): a refused file is logged by
// name and adds no frame; an accepted effect runs and draws within its particle bound.
#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/textures/Plist.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <string>

namespace {

// The texture a sheet without metadata uses: a PNG header is all the headless renderer reads.
void writeTexture() {
    // The static initialiser runs on the first input alone; later inputs find the file already in
    // the scratch folder and skip the write.
    static const bool written = [] {
        const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,  0, 0,
                                    13,   'I', 'H', 'D', 'R',  0,    0,    0,    64, 0, 0,
                                    0,    64,  8,   6,   0,    0,    0,    0,    0,  0, 0};
        fuzz::writeFile(fuzz::scratchFile("fuzz.png"), png, sizeof png);
        return true;
    }();
    (void)written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpEngine();
    writeTexture();
    // The same bytes are tried by three routes: straight from memory through parsePlist, then from
    // this file as a sprite sheet, then from it as an effect.
    fuzz::writeFile(fuzz::scratchFile("fuzz.plist"), data, size);
    (void)engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        // Each reader gets its own block because a LogLines silences the log when it ends instead
        // of restoring an earlier collector. Two overlapping ones would cut the outer one short,
        // and a shared one could let the sheet's lines mix with the effect's.
        fuzz::LogLines log;
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        if (!frames->addSpriteFramesWithFile("fuzz.plist")) {
            fuzz::require(log.contains("sprite sheet fuzz.plist: "),
                          "a refused sheet is logged by name");
            fuzz::require(!frames->isSpriteFramesWithFileLoaded("fuzz.plist"),
                          "a refused sheet adds nothing");
        }
        // Every input uses the name fuzz.plist, so frames left here would be carried over into the
        // next input.
        frames->removeSpriteFrames();
    }
    {
        fuzz::LogLines log;
        engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create("fuzz.plist");
        if (!effect) {
            fuzz::require(log.contains("particle system fuzz.plist: "),
                          "a refused effect is logged by name");
        } else {
            engine::HeadlessRenderer renderer;
            // Three steps of 0.5 make 1.5 seconds of effect time. The bound is checked after each
            // step, so a passing overshoot is caught too.
            for (int frame = 0; frame < 3; ++frame) {
                effect->update(0.5f);
                effect->draw(renderer, engine::AffineTransform::IDENTITY);
                fuzz::require(effect->getParticleCount() <=
                                  static_cast<std::size_t>(effect->getTotalParticles()),
                              "no more particles than the effect's bound");
            }
        }
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    fuzz::drainPool();
    return 0;
}
