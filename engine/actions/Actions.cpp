/*
 * Changes a node's position, scale, rotation, opacity, colour, visibility or parent, either over
 * time or at once, and holds the curves that bend such a change. An interval action stores its
 * goal in init, reads the node's present state in startWithTarget and computes each new value from
 * those two in update, so errors don't build up from frame to frame. Its step hands that same
 * computation to advance as a lambda. Instant actions do their work in execute. The ease actions
 * own another interval action, start and stop it with themselves, and drive it through update with
 * altered progress instead of stepping it.
 */
#include "engine/actions/Actions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
float lerp(float a, float b, float t) {
    // Progress outside 0 to 1 extrapolates instead of stopping at an end: from 1 to 3 at t = 1.1
    // this gives 3.2. The back curves rely on that for scales and rotations.
    return a + (b - a) * t;
}

// Rounds half up, in float and without branches: a fade steps every frame. v + 0.5f is exact
// for v >= 0.5; below that only the float just under 0.5 would round up to 1, hence the test
// (the same byte as the sum in double, for every float from 0 to 255). NaN gives 0.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    float v = lerp(a, b, t);
    // An easing curve can push the mix out of the byte range: 0 to 255 at t = 1.1 gives 280.5,
    // which the two tests cut to 255. Without them the cast to a byte would wrap.
    v = v > 0.0f ? v : 0.0f;
    v = v < 255.0f ? v : 255.0f;
    const int rounded = static_cast<int>(v + 0.5f);
    // From 10 to 20 at t = 0.25 the mix is 12.5, the sum 13.0 and the result 13.
    return static_cast<std::uint8_t>(v < 0.5f ? 0 : rounded);
}

template <class T, class... Args> T* make(Args&&... args) {
    // The cast does the work of std::forward, so the function that CallFunc::create moves in is
    // passed on as an rvalue.
    return createAutoreleased<T>(static_cast<Args&&>(args)...);
}
} // namespace

// -- moves ----------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return make<MoveTo>(duration, position);
}
bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read here and not in init, because the node may move between creation and
    // start: a MoveTo later in a Sequence sets out from where the earlier children left the node.
    m_start = target->getPosition();
    m_delta = m_end - m_start;
}
void MoveTo::update(float t) {
    if (m_target) {
        // The end point is written as it was given, because m_start + (m_end - m_start) can miss
        // it by a float rounding.
        m_target->setPosition(t >= 1.0f ? m_end : m_start + m_delta * t);
    }
}
float MoveTo::step(float dt) {
    // The qualified name makes this a direct call, not a virtual one. A subclass that overrides
    // update must override step as well, or plain stepping will still run this version. The other
    // step methods here follow the same pattern.
    return advance(dt, [this](float t) { MoveTo::update(t); });
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return make<MoveBy>(duration, delta);
}
bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
void MoveBy::update(float t) {
    if (m_target) {
        // The position is always start plus a share of the offset, so the frame rate has no effect
        // on the path, and a position set by other code during the run is overwritten at the next
        // update.
        m_target->setPosition(m_start + m_delta * t);
    }
}
float MoveBy::step(float dt) {
    return advance(dt, [this](float t) { MoveBy::update(t); });
}

// -- scales ---------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return make<ScaleTo>(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return make<ScaleTo>(duration, scaleX, scaleY);
}
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (m_target) {
        m_target->setScaleX(lerp(m_startX, m_endX, t));
        m_target->setScaleY(lerp(m_startY, m_endY, t));
    }
}
float ScaleTo::step(float dt) {
    return advance(dt, [this](float t) { ScaleTo::update(t); });
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return make<ScaleBy>(duration, scale, scale);
}
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return make<ScaleBy>(duration, scaleX, scaleY);
}
bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    m_factorX = scaleX;
    m_factorY = scaleY;
    return initWithDuration(duration);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleBy::update(float t) {
    if (m_target) {
        // The goal is the start scale times the factor: from 2 with factor 1.5 it is 3, and
        // halfway the node has 2.5. A node that starts at scale 0 stays there.
        m_target->setScaleX(lerp(m_startX, m_startX * m_factorX, t));
        m_target->setScaleY(lerp(m_startY, m_startY * m_factorY, t));
    }
}
float ScaleBy::step(float dt) {
    return advance(dt, [this](float t) { ScaleBy::update(t); });
}

// -- rotations ------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return make<RotateTo>(duration, degrees);
}
bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return initWithDuration(duration);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turn the short way round.
    m_start = std::fmod(target->getRotation(), 360.0f);
    // fmod keeps the sign, so the difference lies between -360 and 360 and one correction is
    // enough. From 350 to 10 it is -340, which becomes 20, so the node turns 20 degrees forward to
    // 370. A difference of exactly 180 either way is left as it is.
    float delta = std::fmod(m_end - m_start, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    // This replaces the angle given to init with an equal one that may lie outside 0 to 360. A
    // later start still works, since only the difference modulo 360 counts: with 370 stored and
    // the node at 370, the difference is 0.
    m_end = m_start + delta;
}
void RotateTo::update(float t) {
    if (m_target) {
        m_target->setRotation(lerp(m_start, m_end, t));
    }
}
float RotateTo::step(float dt) {
    return advance(dt, [this](float t) { RotateTo::update(t); });
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return make<RotateBy>(duration, degrees);
}
bool RotateBy::init(float duration, float degrees) {
    m_delta = degrees;
    return initWithDuration(duration);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The rotation is not reduced modulo 360 here, so a delta of 720 makes two full turns.
    m_start = target->getRotation();
}
void RotateBy::update(float t) {
    if (m_target) {
        m_target->setRotation(m_start + m_delta * t);
    }
}
float RotateBy::step(float dt) {
    return advance(dt, [this](float t) { RotateBy::update(t); });
}

// -- fades and tints ------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return make<FadeTo>(duration, opacity);
}
bool FadeTo::init(float duration, std::uint8_t opacity) {
    m_end = opacity;
    return initWithDuration(duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}
namespace {
// Inlined by force into the fade's step, which the compiler left as a call.
__attribute__((always_inline)) inline void fade(Node* target, std::uint8_t start, std::uint8_t end,
                                                float t) {
    // update and step share this body, so a fade driven by an ease action sets the same opacity
    // for the same progress as one that is stepped directly.
    if (target) {
        target->setOpacity(lerpByte(start, end, t));
    }
}
} // namespace
void FadeTo::update(float t) {
    fade(m_target, m_start, m_end, t);
}
float FadeTo::step(float dt) {
    return advance(dt, [this](float t) { fade(m_target, m_start, m_end, t); });
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    // Only the end value is fixed. The fade begins at the opacity the node has when the action
    // starts, so a node that is already at 255 shows no change.
    action->init(duration, 255);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    // The node fades to opacity 0, but this action doesn't call setVisible; Hide does that.
    action->init(duration, 0);
    action->autorelease();
    return action;
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return make<TintTo>(duration, color);
}
bool TintTo::init(float duration, const Color3B& color) {
    m_end = color;
    return initWithDuration(duration);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}
namespace {
// Inlined by force into the tint's step, as the fade.
__attribute__((always_inline)) inline void tint(Node* target, const Color3B& start,
                                                const Color3B& end, float t) {
    if (target) {
        // Each channel is mixed and rounded by itself: halfway from red 0, blue 255 to red 255,
        // blue 0, both are 127.5 and become 128.
        target->setColor({lerpByte(start.r, end.r, t), lerpByte(start.g, end.g, t),
                          lerpByte(start.b, end.b, t)});
    }
}
} // namespace
void TintTo::update(float t) {
    tint(m_target, m_start, m_end, t);
}
float TintTo::step(float dt) {
    return advance(dt, [this](float t) { tint(m_target, m_start, m_end, t); });
}

DelayTime* DelayTime::create(float duration) {
    return make<DelayTime>(duration);
}

// -- instants -------------------------------------------------------------------------------

Show* Show::create() {
    return make<Show>();
}
void Show::execute() {
    if (m_target) {
        m_target->setVisible(true);
    }
}

Hide* Hide::create() {
    return make<Hide>();
}
void Hide::execute() {
    if (m_target) {
        m_target->setVisible(false);
    }
}

Place* Place::create(const Vec2& position) {
    return make<Place>(position);
}
bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}
void Place::execute() {
    if (m_target) {
        m_target->setPosition(m_position);
    }
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return make<CallFunc>(std::move(function));
}
bool CallFunc::init(std::function<void()> function) {
    m_function = std::move(function);
    return true;
}
void CallFunc::execute() {
    if (m_function) {
        // Keep this action alive while the call-back runs: it may stop its own action.
        retain();
        // The copy keeps the function and what it captured alive during the call, even if the
        // call-back leads to m_function being replaced.
        std::function<void()> function = m_function;
        function();
        // This may drop the last reference and destroy the action, so no member may be used after
        // it.
        release();
    }
}

RemoveSelf* RemoveSelf::create() {
    return make<RemoveSelf>();
}
void RemoveSelf::execute() {
    if (m_target) {
        // The node may be gone once this returns, so m_target must not be used afterwards.
        m_target->removeFromParentAndCleanup(true);
    }
}

// -- easing curves --------------------------------------------------------------------------

namespace easing {
namespace {
// Sets how far the back curves swing past an end; with 0 they would be plain cubic curves.
constexpr float BACK_OVERSHOOT = 1.70158f;
}
float backIn(float t) {
    // The bracket is negative for small t, so the curve first runs below 0, to about -0.1 near t =
    // 0.42, and then climbs to 1.
    return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
}
float backOut(float t) {
    // With t moved to the range -1 to 0 this is backIn mirrored, 1 - backIn(1 - t), so it rises to
    // about 1.1 near t = 0.58 before it settles at 1.
    t -= 1;
    return t * t * ((BACK_OVERSHOOT + 1) * t + BACK_OVERSHOOT) + 1;
}
float inOut(float t, float rate) {
    // Each half of the run gets its own power curve, and they meet at 0.5. With rate 2, t = 0.25
    // gives 0.125 and t = 0.75 gives 0.875.
    t *= 2;
    if (t < 1) {
        return 0.5f * std::pow(t, rate);
    }
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}
float quadOut(float t) {
    // A parabola with its top at t = 1, so it starts fast and slows to rest: t = 0.5 already gives
    // 0.75.
    return -t * (t - 2);
}
} // namespace easing

bool ActionEase::init(ActionInterval* action) {
    if (!action) {
        return false;
    }
    m_inner = action;
    // The wrapper holds its own reference until its destructor. When init fails on null, m_inner
    // stays null, which is why the destructor tests it.
    m_inner->retain();
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (m_inner) {
        m_inner->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action has to be started too: it reads its start values here and writes to its own
    // target in update.
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // At the end the inner action gets exactly 1, whatever the curve yields there, so rounding
    // can't leave it short of its goal.
    m_inner->update(t >= 1.0f ? 1.0f : ease(t));
}
float ActionEase::step(float dt) {
    return advance(dt, [this](float t) { ActionEase::update(t); });
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return make<EaseBackIn>(action);
}
float EaseBackIn::ease(float t) const {
    return easing::backIn(t);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return make<EaseBackOut>(action);
}
float EaseBackOut::ease(float t) const {
    return easing::backOut(t);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return make<EaseInOut>(action, rate);
}
bool EaseInOut::init(ActionInterval* action, float rate) {
    m_rate = rate;
    return ActionEase::init(action);
}
float EaseInOut::ease(float t) const {
    // A rate of 1 gives plain linear progress.
    return easing::inOut(t, m_rate);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return make<EaseSineInOut>(action);
}
float EaseSineInOut::ease(float t) const {
    return easing::sineInOut(t);
}

} // namespace engine
