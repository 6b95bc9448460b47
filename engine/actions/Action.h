#pragma once

#include "engine/base/LinePool.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>

namespace engine {

class Node;

// A timed change of a node. Actions advance by frame time through `step(dt)`, which returns
// the part of dt left over after the action finished, so that a sequence hands the rest of a
// frame to its next action and durations add up exactly.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A frame steps every running action: each lies on cache lines of its own. A delete
    // passes the size of the action's own class (the destructor is virtual).
    static void* operator new(std::size_t bytes) { return LinePool::allocate(bytes); }
    static void operator delete(void* action, std::size_t bytes) {
        LinePool::release(action, bytes);
    }

    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Never true for actions that run for ever.
    bool isDone() const { return m_done; }
    // Advances by dt; returns the unused remainder (0 while still running).
    virtual float step(float dt) = 0;
    // Applies progress t (0..1) for interval actions; instant actions apply themselves.
    virtual void update(float t) {}

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Set only on RepeatForever, whose inner action the action manager steps directly.
    bool repeatsForever() const { return m_repeatsForever; }

protected:
    // Frame times are floats; a sum of them may land a hair below the exact duration.
    static constexpr double TIME_EPSILON = 1e-5;

    // The tag first: it fills the space the reference count leaves before the pointers.
    int m_tag = INVALID_TAG;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    bool m_done = false;
    bool m_repeatsForever = false;
};

// An action that ends: instant (duration 0) or interval.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0;
};

// An action with a duration; progress goes from 0 at the start to 1 in the frame in which the
// duration is reached.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Each kind steps itself, most through `advance` with their own update (left abstract so
    // that no call to a step is guessed to be a shared one).
    float step(float dt) override = 0;
    float getElapsed() const { return static_cast<float>(m_elapsed); }
    // The interval action stepped last on this thread. The action manager keeps it beside the
    // action that stepped it, to ask for it from memory ahead of the next frame's step.
    static const Action* lastStepped() { return s_lastStepped; }

protected:
    bool initWithDuration(float duration);
    // One step's timing: adds dt and hands the progress to `apply`. Actions that change a
    // node override step to pass their own update here, so a step is one virtual call.
    template <class Apply> float advance(float dt, Apply apply) {
        if (m_done) {
            return dt;
        }
        s_lastStepped = this;
        m_elapsed += dt;
        if (m_elapsed + TIME_EPSILON >= m_duration) {
            apply(1.0f);
            m_done = true;
            return static_cast<float>(std::max(0.0, m_elapsed - m_duration));
        }
        apply(static_cast<float>(m_elapsed / m_duration));
        return 0.0f;
    }
    double m_elapsed = 0;

private:
    static inline thread_local const Action* s_lastStepped = nullptr;
};

// Runs its effect once, at the moment it is reached.
class ActionInstant : public FiniteTimeAction {
public:
    float step(float dt) override;

protected:
    virtual void execute() = 0;
};

// Repeats an interval action for ever; never done. Final: the action manager steps the inner
// action itself and calls `restart` when it ends.
class RepeatForever final : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override {
        float left = m_inner->step(dt);
        if (m_inner->isDone()) {
            restart(left);
        }
        return 0.0f;
    }
    ActionInterval* getInnerAction() const { return m_inner; }
    // Starts the inner action again once it has ended with `left` of the frame unused, as
    // often as the frame covers. The action manager steps the inner action itself and calls
    // this when it ends.
    void restart(float left);

private:
    ActionInterval* m_inner = nullptr;
};

} // namespace engine
