/*
 * Simulates and draws a particle emitter whose settings come from a property list. Loading fills
 * the emitter's settings, resolves the texture and schedules update(), which from then on emits,
 * ages and moves the particles and may finally take the node out of the tree. addParticle() rolls
 * each particle's start values and per-second rates once, so a later step just adds rate times dt.
 * The particle list is the state shared between update() and draw(), which turns each entry into
 * one quad in world space.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Plist.h"
#include "engine/textures/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;

float readFloat(const PlistValue& dict, std::string_view key, float fallback = 0) {
    return static_cast<float>(dict.realFor(key, fallback));
}

// Each channel falls back on its own: with prefix "startColor", a dictionary lacking
// "startColorAlpha" keeps the fallback's alpha while red, green and blue are still read.
Color4F readColor(const PlistValue& dict, const std::string& prefix, const Color4F& fallback) {
    return Color4F{readFloat(dict, prefix + "Red", fallback.r),
                   readFloat(dict, prefix + "Green", fallback.g),
                   readFloat(dict, prefix + "Blue", fallback.b),
                   readFloat(dict, prefix + "Alpha", fallback.a)};
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Clamping first keeps the rounded result within a byte, so channels pushed past 0 or 1 saturate
// instead of wrapping. For example 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(clamp01(channel) * 255.0f));
}

} // namespace

// Returns null when loading fails. The half-built object can be deleted directly because it is not
// yet in the autorelease pool and no failing path gets as far as scheduleUpdate(). On success the
// caller must retain the system or add it to a parent to keep it.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    auto* system = new ParticleSystemQuad();
    if (!system->initWithFile(plist)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    PlistResult result = readPlistFile(plist);
    if (!result.ok()) {
        log("particle system %s: %s", plist.c_str(), result.error.c_str());
        return false;
    }
    if (!result.value.isDict()) {
        log("particle system %s: the root is not a dictionary", plist.c_str());
        return false;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    std::size_t slash = path.rfind('/');
    // The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/".
    // A path without a slash gives an empty folder.
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return initWithDictionary(result.value, folder, plist);
}

// The particle limit is checked before any member is written, so a refused dictionary leaves the
// system as it was. A missing texture is logged but does not make loading fail.
bool ParticleSystem::initWithDictionary(const PlistValue& dict, const std::string& folder,
                                        const std::string& plistName) {
    const std::int64_t maxParticles = dict.integerFor("maxParticles", 0);
    if (maxParticles <= 0) {
        log("particle system %s: no \"maxParticles\"", plistName.c_str());
        return false;
    }
    if (maxParticles > MAX_PARTICLES) {
        log("particle system %s: \"maxParticles\" %lld is more than %d", plistName.c_str(),
            static_cast<long long>(maxParticles), MAX_PARTICLES);
        return false;
    }
    m_maxParticles = static_cast<int>(maxParticles);
    m_duration = readFloat(dict, "duration", DURATION_INFINITY);
    m_life = readFloat(dict, "particleLifespan", 1);
    m_lifeVar = readFloat(dict, "particleLifespanVariance");
    // Without an explicit rate the emitter keeps `maxParticles` alive: one per life / max.
    float defaultRate = m_life > 0 ? static_cast<float>(m_maxParticles) / m_life : 0;
    // With 100 particles and a life of 2 seconds the default is 50 per second. A life of zero or
    // less gives a default rate of 0, and update() then emits nothing.
    m_emissionRate = readFloat(dict, "emissionRate", defaultRate);

    m_angle = readFloat(dict, "angle");
    m_angleVar = readFloat(dict, "angleVariance");
    // This moves the node itself, so a position set by the caller must come after loading or it is
    // overwritten.
    setPosition(Vec2(readFloat(dict, "sourcePositionx"), readFloat(dict, "sourcePositiony")));
    m_posVar = Vec2(readFloat(dict, "sourcePositionVariancex"),
                    readFloat(dict, "sourcePositionVariancey"));

    m_startSize = readFloat(dict, "startParticleSize");
    m_startSizeVar = readFloat(dict, "startParticleSizeVariance");
    // A negative end size means "no end size": addParticle() then computes no size change. The end
    // radius below uses the same convention.
    m_endSize = readFloat(dict, "finishParticleSize", -1);
    m_endSizeVar = readFloat(dict, "finishParticleSizeVariance");

    m_startColor = readColor(dict, "startColor", Color4F{1, 1, 1, 1});
    m_startColorVar = readColor(dict, "startColorVariance", Color4F{0, 0, 0, 0});
    // The start colour is the fallback here, so it must be read first. The end spin depends on the
    // start spin in the same way.
    m_endColor = readColor(dict, "finishColor", m_startColor);
    m_endColorVar = readColor(dict, "finishColorVariance", Color4F{0, 0, 0, 0});

    m_startSpin = readFloat(dict, "rotationStart");
    m_startSpinVar = readFloat(dict, "rotationStartVariance");
    m_endSpin = readFloat(dict, "rotationEnd", m_startSpin);
    m_endSpinVar = readFloat(dict, "rotationEndVariance");

    // Any type other than 1 means gravity. The settings of both modes are read regardless;
    // addParticle() and update() pick the set that applies.
    m_mode = dict.integerFor("emitterType", 0) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    switch (dict.integerFor("positionType", 0)) {
    case 1:
        m_positionType = PositionType::RELATIVE;
        break;
    case 2:
        m_positionType = PositionType::GROUPED;
        break;
    default:
        m_positionType = PositionType::FREE;
    }

    m_gravity = Vec2(readFloat(dict, "gravityx"), readFloat(dict, "gravityy"));
    m_speed = readFloat(dict, "speed");
    m_speedVar = readFloat(dict, "speedVariance");
    m_radialAccel = readFloat(dict, "radialAcceleration");
    m_radialAccelVar = readFloat(dict, "radialAccelVariance");
    m_tangentialAccel = readFloat(dict, "tangentialAcceleration");
    m_tangentialAccelVar = readFloat(dict, "tangentialAccelVariance");

    m_startRadius = readFloat(dict, "maxRadius");
    m_startRadiusVar = readFloat(dict, "maxRadiusVariance");
    m_endRadius = readFloat(dict, "minRadius", -1);
    m_endRadiusVar = readFloat(dict, "minRadiusVariance");
    m_rotatePerSecond = readFloat(dict, "rotatePerSecond");
    m_rotatePerSecondVar = readFloat(dict, "rotatePerSecondVariance");

    // The texture lies next to the effect file; embedded image data is not decoded, and the
    // particles are then drawn as flat quads.
    std::string textureName = dict.stringFor("textureFileName");
    if (!textureName.empty() && !FileUtils::isResourceName(textureName)) {
        log("particle system %s: texture name outside the resources refused: %s", plistName.c_str(),
            textureName.c_str());
        textureName.clear();
        m_texture = nullptr;
    }
    if (!textureName.empty()) {
        FileUtils* files = FileUtils::getInstance();
        // The effect's own folder is tried first, so a texture beside the file wins over one of
        // the same name found by the bare-name lookup.
        std::string path = files->fullPathForFilename(folder + textureName);
        if (path.empty()) {
            path = files->fullPathForFilename(textureName);
        }
        Texture2D* texture = path.empty() ? nullptr : TextureCache::getInstance()->addImage(path);
        if (!texture) {
            log("particle system %s: texture not found: %s", plistName.c_str(),
                textureName.c_str());
        }
        m_texture = texture;
    }

    // update() never lets the list grow past this size, so adding particles does not reallocate
    // during play.
    m_particles.reserve(static_cast<std::size_t>(m_maxParticles));
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    scheduleUpdate();
    return true;
}

// The result spreads evenly around zero, so a variance is the largest deviation to either side: a
// life of 2 with variance 0.5 runs from 1.5 to 2.5.
float ParticleSystem::randomMinus1To1() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(m_random);
}

// Ends emission but leaves the live particles alone; update() keeps moving them until they die.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

// Starts over with an empty list. It does not schedule update(), so it relies on the schedule made
// at loading still being in place.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, m_life + m_lifeVar * randomMinus1To1());
    p.pos = Vec2(m_posVar.x * randomMinus1To1(), m_posVar.y * randomMinus1To1());
    // Recorded at birth so that draw() can leave a FREE particle where it was emitted while the
    // node moves on.
    p.birthOrigin = convertToWorldSpace(Vec2::ZERO);

    auto channel = [this](float start, float var) {
        return clamp01(start + var * randomMinus1To1());
    };
    Color4F start{
        channel(m_startColor.r, m_startColorVar.r), channel(m_startColor.g, m_startColorVar.g),
        channel(m_startColor.b, m_startColorVar.b), channel(m_startColor.a, m_startColorVar.a)};
    Color4F end{channel(m_endColor.r, m_endColorVar.r), channel(m_endColor.g, m_endColorVar.g),
                channel(m_endColor.b, m_endColorVar.b), channel(m_endColor.a, m_endColorVar.a)};
    // Divisor for the rates below. A particle born with no life gets 1 to avoid dividing by zero;
    // the ageing step removes it in the same update.
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = start;
    // Change per second: red going from 1 to 0 over a life of 2 seconds gives -0.5. Both ends are
    // already clamped, so the channel stays between them.
    p.deltaColor = Color4F{(end.r - start.r) / life, (end.g - start.g) / life,
                           (end.b - start.b) / life, (end.a - start.a) / life};

    p.size = std::max(0.0f, m_startSize + m_startSizeVar * randomMinus1To1());
    if (m_endSize >= 0) {
        float endSize = std::max(0.0f, m_endSize + m_endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = m_startSpin + m_startSpinVar * randomMinus1To1();
    float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) / life;

    float angle = (m_angle + m_angleVar * randomMinus1To1()) * DEG_TO_RAD;
    if (m_mode == Mode::GRAVITY) {
        float speed = m_speed + m_speedVar * randomMinus1To1();
        // Angle 0 points along positive x and 90 along positive y.
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
    } else {
        p.radius = m_startRadius + m_startRadiusVar * randomMinus1To1();
        if (m_endRadius >= 0) {
            float endRadius = m_endRadius + m_endRadiusVar * randomMinus1To1();
            p.deltaRadius = (endRadius - p.radius) / life;
        }
        p.angle = angle;
        // Despite its name the field holds radians per second, since update() adds it straight to
        // an angle in radians.
        p.degreesPerSecond =
            (m_rotatePerSecond + m_rotatePerSecondVar * randomMinus1To1()) * DEG_TO_RAD;
        // Replaces the position rolled above, so the source position variance has no effect in
        // this mode. update() repeats this formula after changing angle and radius.
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Step 1. Emit: one particle per 1 / rate seconds, up to the maximum alive.
    if (m_active && m_emissionRate > 0) {
        float interval = 1.0f / m_emissionRate;
        auto max = static_cast<std::size_t>(m_maxParticles);
        // Time is not saved up while the system is full; otherwise the next deaths would release a
        // burst of overdue particles.
        if (m_particles.size() < max) {
            m_emitCounter += dt;
        }
        // The remainder carries over, which keeps the rate independent of the frame length. At 20
        // per second the interval is 0.05, so a dt of 0.12 emits two particles and leaves 0.02.
        while (m_particles.size() < max && m_emitCounter >= interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        // Counted after emitting, so the frame that reaches the duration still emits its particles
        // before the system stops.
        m_elapsed += dt;
        if (m_duration != DURATION_INFINITY && m_elapsed >= m_duration) {
            stopSystem();
        }
    }

    // Step 2. Age and move the live particles; the dead are swapped out.
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // order. The index stays put because the moved particle has not been aged yet; if the
            // dead one was last, the loop simply ends.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_mode == Mode::GRAVITY) {
            Vec2 radial;
            // A particle exactly at the emitter's origin has no outward direction. The zero vector
            // avoids a division by zero and leaves gravity as the sole acceleration.
            if (p.pos.x != 0 || p.pos.y != 0) {
                radial = p.pos / p.pos.length();
            }
            Vec2 tangential(-radial.y, radial.x);
            Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
            // Velocity changes before position, so the new speed counts at once: speed 100 upwards
            // against gravity -100 with a dt of 0.1 becomes 90 and moves the particle by 9.
            p.dir += acceleration * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Step 3. A finished system may leave the tree; nothing may touch `this` afterwards.
    if (!m_active && m_particles.empty() && m_autoRemove && getParent()) {
        // Reached in the same update in which the last particle dies. Without a parent or the
        // auto-remove flag the system stays scheduled and resetSystem() can restart it.
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_particles.empty()) {
        return;
    }
    // The linear part of the node-to-world transform scales and turns every particle.
    AffineTransform linear = transform;
    // The origin is added separately for each particle, so a translation left in here would be
    // counted twice.
    linear.tx = linear.ty = 0;
    Vec2 worldOrigin = transform.apply(Vec2::ZERO);
    const Color3B& tint = getDisplayedColor();
    float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;

    SpriteDraw quad;
    if (m_texture) {
        quad.texture = m_texture->getHandle();
        quad.source = Rect(Vec2::ZERO, m_texture->getContentSize());
    }
    for (const Particle& p : m_particles) {
        // RELATIVE and GROUPED are drawn alike: both follow the node's current origin.
        Vec2 origin = m_positionType == PositionType::FREE ? p.birthOrigin : worldOrigin;
        Vec2 center = origin + linear.apply(p.pos);
        float half = p.size * 0.5f;
        // Rotation is clockwise in degrees, like a node's.
        float radians = -p.rotation * DEG_TO_RAD;
        // The negated angle makes this the clockwise turn: at 90 degrees c is 0 and s is -1, which
        // takes the corner (half, half) to (half, -half).
        float c = std::cos(radians), s = std::sin(radians);
        const Vec2 local[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int k = 0; k < 4; ++k) {
            Vec2 turned(local[k].x * c - local[k].y * s, local[k].x * s + local[k].y * c);
            quad.corners[static_cast<std::size_t>(k)] = center + linear.apply(turned);
        }
        // The tint is in bytes and the particle's channels run from 0 to 1, hence the division:
        // 0.5 under a tint of 128 comes out as 64.
        quad.color =
            Color4B(toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                    toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity));
        if (m_texture) {
            renderer.drawSprite(quad);
        } else {
            renderer.drawPolygon(std::vector<Vec2>(quad.corners.begin(), quad.corners.end()),
                                 quad.color);
        }
    }
}

} // namespace engine
