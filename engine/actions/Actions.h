/*
 * Declares actions that change a node over time or at once, composites that order other actions,
 * and wrappers that bend an action's progress. An action is made by create, bound to a node by
 * startWithTarget, advanced by step and ended by stop. In the composites, step returns the part of
 * dt that was not used, which lets a Sequence or Repeat pass it to the next child in the same
 * frame. update sets progress directly and is the way the ease actions drive what they wrap.
 * Composites and ease actions hold references to their children and release them when destroyed.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

// -- interval actions on a node's properties. "To" actions read the start value when they
// start; "By" actions add to it.

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float step(float dt) override;

protected:
    // init sets m_end; m_start and m_delta are worked out anew at each start and mean nothing
    // before it.
    Vec2 m_start, m_end, m_delta;
};

// Keeps only the offset, so it can be run again: each run under a Repeat goes on from where the
// node stands at that moment.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float step(float dt) override;

private:
    Vec2 m_start, m_delta;
};

// The two axes run independently, each from its own start value.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float step(float dt) override;

private:
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

// The values are factors on the scale at the start, not amounts added to it: 1 changes nothing and
// 0.5 halves it.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float step(float dt) override;

private:
    float m_startX = 1, m_startY = 1, m_factorX = 1, m_factorY = 1;
};

// Turns by at most 180 degrees, in whichever direction is shorter. Use RotateBy for a set
// direction or for full turns.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float step(float dt) override;

private:
    // m_end is rewritten at each start to the equal angle nearest to m_start, so it may differ
    // from the angle given to create.
    float m_start = 0, m_end = 0;
};

// The sign of the delta sets the direction, and whole turns are kept.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float step(float dt) override;

private:
    float m_start = 0, m_delta = 0;
};

// Start and end are bytes while progress is a float, so each update rounds afresh from the two
// ends and no rounding carries over.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float step(float dt) override;

private:
    std::uint8_t m_start = 255, m_end = 255;
};

class FadeIn : public FadeTo {
public:
    // Hides the two-argument FadeTo::create, as the end opacity is fixed at 255.
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

// Goes from the node's colour at the start to the given one; opacity is not touched.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float step(float dt) override;

private:
    Color3B m_start, m_end;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    float step(float dt) override {
        // The empty function leaves the target alone, while advance still counts the time. In a
        // Sequence this holds back the children after it.
        return advance(dt, [](float) {});
    }
};

// -- instant actions

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

protected:
    void execute() override;

private:
    Vec2 m_position;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

protected:
    void execute() override;

private:
    // May be empty, in which case execute does nothing. Whatever the function captured lives at
    // least as long as this action holds it.
    std::function<void()> m_function;
};

// Removes the target from its parent (with clean-up) when reached.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }

protected:
    void execute() override;
};

// -- composites

// Runs its actions one after another; the rest of a frame passes to the next action.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Variadic form; null entries are skipped.
    template <class... A> static Sequence* create(FiniteTimeAction* first, A*... rest) {
        // The entries may be of different action types; the braces turn each into a
        // FiniteTimeAction pointer, and the vector form does the rest.
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    void update(float t) override;

private:
    // index must be below the size of m_actions, and the target must be set.
    void startChild(std::size_t index);
    // Steps from the current child on, starting each as it is reached.
    float runFrom(float left);
    // What a step reads first, close to the base's fields.
    // m_actions[m_current] while m_currentStarted: a step reads the child without the list.
    FiniteTimeAction* m_currentAction = nullptr;
    // True from the child's start until it has finished and been stopped. While it is false,
    // runFrom must start the child at m_current before stepping it.
    bool m_currentStarted = false;
    // Equals the size of m_actions once all children have finished.
    std::size_t m_current = 0;
    // Holds no null entries, and one reference to each entry, released in the destructor.
    std::vector<FiniteTimeAction*> m_actions;
};

// Runs its actions together; done when the longest is done.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Null entries are skipped here too.
    template <class... A> static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    void update(float t) override;

private:
    // Non-null and retained, in the order given. They are stepped in that order, so when two
    // children write the same property the later one wins.
    std::vector<FiniteTimeAction*> m_actions;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    void update(float t) override;

private:
    // One reference is held from init to the destructor. The same object is started again for each
    // run.
    FiniteTimeAction* m_inner = nullptr;
    // At least 1 after init, even if 0 was asked for.
    unsigned int m_times = 1;
    // Finished runs since the last start.
    unsigned int m_count = 0;
};

// -- easing: the inner action's progress is remapped; its duration is kept.

class ActionEase : public ActionInterval {
public:
    // Returns false for a null action. The wrapper starts, drives and stops the action itself, so
    // it must not be run separately at the same time.
    bool init(ActionInterval* action);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    float step(float dt) override;
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    // Maps linear progress to the progress the inner action sees. The result may leave the range 0
    // to 1, as with the back curves. It isn't asked once t reaches 1.
    virtual float ease(float t) const = 0;
    // Retained by init and released in the destructor. The methods that start, stop and update use
    // it unchecked, so init must have succeeded first.
    ActionInterval* m_inner = nullptr;
};

// Backs away from the goal a little before moving towards it.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

// Shoots a little past the goal, then settles back on it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

// Polynomial ease-in-out with the given rate (2 = quadratic).
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    float m_rate = 2;
};

// Starts and ends gently, along half a cosine wave.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

// Pure easing curves, shared by the ease actions and by scroll views.
namespace easing {
// These curves expect t from 0 to 1 and, rounding aside, run from 0 to 1 themselves. backIn goes
// below 0 on the way and backOut above 1. inOut needs a rate above 0 for this.
float backIn(float t);
float backOut(float t);
float inOut(float t, float rate);
float sineInOut(float t);
float quadOut(float t);
} // namespace easing

} // namespace engine
