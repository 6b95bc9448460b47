/*
 * Loads particle effects from property lists and follows them through emission, death, drawing and
 * reset. Each test writes its effect into the fixture's temporary folder, creates a system from
 * it, adds it to the scene and steps it at 60 frames per second. Counts follow from rate × time,
 * and particles live on for their lifespan after the emitter has stopped.
 */
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/DrawableFixture.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::plistDocument;
using testing_support::RecordingRenderer;

namespace {

// A burst: 20 particles over 0.5 s, each living 1 s, no explicit emission rate.
std::string burstEffect(const std::string& extra = "") {
    // The extra text goes in just before the closing dict tag, so it has to be whole key and value
    // pairs. With no variance in lifespan or source position, the times and positions below can be
    // worked out.
    return plistDocument(R"(<dict>
        <key>maxParticles</key><integer>20</integer>
        <key>duration</key><real>0.5</real>
        <key>particleLifespan</key><real>1</real>
        <key>particleLifespanVariance</key><real>0</real>
        <key>sourcePositionx</key><real>160</real>
        <key>sourcePositiony</key><real>240</real>
        <key>sourcePositionVariancex</key><real>0</real>
        <key>sourcePositionVariancey</key><real>0</real>
        <key>angle</key><real>90</real>
        <key>speed</key><real>60</real>
        <key>startParticleSize</key><real>32</real>
        <key>finishParticleSize</key><real>0</real>
        <key>startColorRed</key><real>1</real>
        <key>startColorGreen</key><real>0.5</real>
        <key>startColorBlue</key><real>0</real>
        <key>startColorAlpha</key><real>1</real>
        <key>finishColorAlpha</key><real>0</real>
        <key>emitterType</key><integer>0</integer>
        <key>textureFileName</key><string>star.png</string>)" +
                         extra + "</dict>");
}

class ParticleSystemTest : public testing_support::DrawableFixture {
protected:
    void SetUp() override {
        DrawableFixture::SetUp();
        // The image sits in a subfolder, so that an effect stored beside it can name it as plain
        // star.png.
        png("particles/star.png", 32, 32);
    }
};

TEST_F(ParticleSystemTest, ReadsTheEmitterFromThePlist) {
    text("particles/gameWin.plist", burstEffect());
    ParticleSystemQuad* system = ParticleSystemQuad::create("particles/gameWin.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPosition(), Vec2(160, 240));
    EXPECT_FLOAT_EQ(system->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(system->getLife(), 1);
    EXPECT_EQ(system->getTotalParticles(), 20);
    // No rate given: max / life.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 20);
    EXPECT_FLOAT_EQ(system->getStartSize(), 32);
    EXPECT_EQ(system->getStartColor(), (Color4F{1, 0.5f, 0, 1}));
    ASSERT_NE(system->getTexture(), nullptr);
    // The plist names only star.png; the file found is the one in the plist's own folder.
    EXPECT_EQ(system->getTexture()->getPath(), file("particles/star.png"));
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateStopsAfterItsDurationAndRemovesItself) {
    // At 40 per second the emitter can send out 40 × 0.5 = 20 particles before its duration ends.
    text("burst.plist", burstEffect("<key>emissionRate</key><real>40</real>"));
    ParticleSystemQuad* system = ParticleSystemQuad::create("burst.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 40);
    system->setAutoRemoveOnFinish(true);
    scene()->addChild(system);

    step(15); // 0.25 s at 40 per second
    // 0.25 × 40 = 10; the tolerance of one allows for rounding in the accumulated time.
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 10, 1);
    EXPECT_TRUE(system->isActive());
    step(15); // 0.5 s: the emitter stops
    EXPECT_FALSE(system->isActive());
    std::size_t emitted = system->getParticleCount();
    EXPECT_NEAR(static_cast<double>(emitted), 20, 1);
    // Now at step 66, or 1.1 s. Particles born in the first 0.1 s have passed their 1 s life, and
    // the stopped emitter does not replace them.
    step(36); // 1.1 s: the first particles died, none were added
    EXPECT_LT(system->getParticleCount(), emitted);
    EXPECT_EQ(system->getParent(), scene());
    // Step 92 is about 1.53 s, past the last possible death at 0.5 + 1 = 1.5 s. The scene held the
    // system, so its pointer must not be used from here on; the check asks the scene instead.
    step(26); // past 1.5 s: every particle died
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, ParticlesMoveAndDrawAsTexturedQuads) {
    text("particles/burst.plist", burstEffect());
    ParticleSystemQuad* system = ParticleSystemQuad::create("particles/burst.plist");
    ASSERT_NE(system, nullptr);
    scene()->addChild(system);
    // After 0.5 s no particle is older than half its life, so all those emitted are still there to
    // draw.
    step(30);
    ASSERT_GT(system->getParticleCount(), 0u);

    const RecordingRenderer& renderer = draw(system);
    ASSERT_EQ(renderer.sprites().size(), system->getParticleCount());
    for (const SpriteDraw& quad : renderer.sprites()) {
        // The corners 0 and 2 lie diagonally opposite, so their mean is the centre. The oldest
        // particle has climbed at most 60 × 0.5 = 30, which gives the upper limit of 270.
        EXPECT_EQ(quad.texture.id, system->getTexture()->getHandle().id);
        EXPECT_EQ(quad.source, Rect(0, 0, 32, 32));
        // Straight up from the emitter at 60 per second, shrinking from 32.
        Vec2 center = (quad.corners[0] + quad.corners[2]) * 0.5f;
        EXPECT_NEAR(center.x, 160, 1e-3);
        EXPECT_GT(center.y, 240);
        EXPECT_LE(center.y, 240 + 60 * 0.5f + 1e-3f);
        float side = quad.corners[1].x - quad.corners[0].x;
        EXPECT_GT(side, 0);
        EXPECT_LT(side, 32);
        // Start red is 1 and stays full although no finish red is given; alpha runs from 1 to 0,
        // so it has already dropped.
        EXPECT_EQ(quad.color.r, 255);
        EXPECT_LT(quad.color.a, 255);
    }
}

TEST_F(ParticleSystemTest, RestartsAfterReset) {
    text("burst.plist", burstEffect());
    ParticleSystemQuad* system = ParticleSystemQuad::create("burst.plist");
    scene()->addChild(system);
    // 40 steps are about 0.67 s: the emitter stopped at 0.5 s, but its particles live 1 s and are
    // still around. The reset has to drop them as well as restart the emitter.
    step(40);
    EXPECT_FALSE(system->isActive());
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    // 0.1 s at 20 per second is about two particles, enough to show that emission goes on.
    step(6);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, MissingOrMalformedEffectsGiveNullAndALogLine) {
    EXPECT_EQ(ParticleSystemQuad::create("particles/none.plist"), nullptr);
    EXPECT_TRUE(logContains("particles/none.plist"));
    // The three failures come at different stages: no file, text that breaks off, and a
    // well-formed list lacking a required key. The log names the effect in each case.
    text("broken.plist", "<plist><dict><key>maxParticles</key>");
    EXPECT_EQ(ParticleSystemQuad::create("broken.plist"), nullptr);
    EXPECT_TRUE(logContains("broken.plist"));
    text("empty.plist", plistDocument("<dict/>"));
    EXPECT_EQ(ParticleSystemQuad::create("empty.plist"), nullptr);
    EXPECT_TRUE(logContains("empty.plist: no \"maxParticles\""));
}

TEST_F(ParticleSystemTest, MissingTextureStillRunsWithFlatQuads) {
    std::string effect = burstEffect();
    // The 8 is the length of "star.png", the part to be replaced.
    effect.replace(effect.find("star.png"), 8, "gone.png");
    text("flat.plist", effect);
    ParticleSystemQuad* system = ParticleSystemQuad::create("flat.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(logContains("gone.png"));
    scene()->addChild(system);
    step(10);
    const RecordingRenderer& renderer = draw(system);
    EXPECT_TRUE(renderer.sprites().empty());
    // Without a texture each particle is drawn as one plain polygon instead of a sprite.
    EXPECT_EQ(renderer.polygons().size(), system->getParticleCount());
}

} // namespace
