#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/textures/Texture2D.h"

#include <random>
#include <string>
#include <vector>

namespace engine {

class PlistValue;

// A particle emitter read from a ".plist" effect file (docs/formats.md, "Particle effects").
// Particles are simulated in the node's per-frame update with the emitter's own random
// generator, so effects never disturb the game's shared generator.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    // FREE: particles stay where they were emitted when the emitter moves; RELATIVE and
    // GROUPED: they move with it.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;
    // Most particles one effect may keep alive; an effect file asking for more is refused.
    static constexpr int MAX_PARTICLES = 10000;

    bool initWithFile(const std::string& plist);
    bool initWithDictionary(const PlistValue& dict, const std::string& folder,
                            const std::string& plistName);

    // Stops emitting; live particles run out their life.
    void stopSystem();
    // Starts emitting again from time 0 and drops live particles.
    void resetSystem();
    bool isActive() const { return m_active; }
    std::size_t getParticleCount() const { return m_particles.size(); }

    // When set, the system removes itself from its parent once it stopped and its last
    // particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    float getLife() const { return m_life; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    int getTotalParticles() const { return m_maxParticles; }
    void setTotalParticles(int count) { m_maxParticles = count; }
    Mode getEmitterMode() const { return m_mode; }
    PositionType getPositionType() const { return m_positionType; }
    void setPositionType(PositionType type) { m_positionType = type; }
    const Vec2& getPosVar() const { return m_posVar; }
    const Vec2& getGravity() const { return m_gravity; }
    float getStartSize() const { return m_startSize; }
    const Color4F& getStartColor() const { return m_startColor; }
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    void setRandomSeed(unsigned int seed) { m_random.seed(seed); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 pos;
        Vec2 birthOrigin; // the emitter's world origin when emitted (FREE)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir; // GRAVITY
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0; // RADIUS
    };

    void addParticle();
    float randomMinus1To1();

    std::vector<Particle> m_particles;
    std::mt19937 m_random{5489u};
    bool m_active = true;
    bool m_autoRemove = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;

    float m_duration = DURATION_INFINITY;
    int m_maxParticles = 0;
    float m_life = 1, m_lifeVar = 0;
    float m_emissionRate = 0;
    float m_angle = 0, m_angleVar = 0;
    Vec2 m_posVar;
    float m_startSize = 0, m_startSizeVar = 0, m_endSize = -1, m_endSizeVar = 0;
    Color4F m_startColor, m_startColorVar{0, 0, 0, 0}, m_endColor, m_endColorVar{0, 0, 0, 0};
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    Mode m_mode = Mode::GRAVITY;
    PositionType m_positionType = PositionType::FREE;
    // GRAVITY
    Vec2 m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0, m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    // RADIUS
    float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = -1, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;

    RefPtr<Texture2D> m_texture;
};

// Draws every particle as a textured quad (a flat-coloured one when the texture is missing).
class ParticleSystemQuad : public ParticleSystem {
public:
    // Null and a log line naming the file and the reason when the effect file is missing,
    // malformed or asks for more than MAX_PARTICLES.
    static ParticleSystemQuad* create(const std::string& plist);

protected:
    ParticleSystemQuad() = default;
};

} // namespace engine
