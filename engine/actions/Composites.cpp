/*
 * Runs several actions as one: in turn, side by side, or one of them repeatedly. Each composite
 * retains its children, takes its duration from theirs, and starts, steps and stops them on its
 * own target. A step works on dt and returns what the children left unused, so a finished child
 * never swallows the rest of a frame. update, used by the ease actions, turns progress into such a
 * step. A child's call-back may stop the whole composite in mid-step, so the loops test m_target
 * before they go on to another child.
 */
#include "engine/actions/Actions.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* action : actions) {
        // Nulls are dropped here, so the loops over the children need no test.
        if (action) {
            action->retain();
            kept.push_back(action);
        }
    }
    return kept;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        action->release();
    }
    actions.clear();
}

// Composites driven through update(t) by an easing wrapper move forward by the difference.
float forwardDelta(float t, float duration, double elapsed) {
    // With duration 2, t = 0.5 and 0.75 elapsed, the step is 0.25. If an easing curve falls back
    // to t = 0.25 the difference is negative and the step is 0: the composite waits, since its
    // children can't be stepped backwards.
    double target = static_cast<double>(t) * duration;
    return static_cast<float>(std::max(0.0, target - elapsed));
}
} // namespace

// -- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    m_actions = retainAll(actions);
    float total = 0;
    for (FiniteTimeAction* action : m_actions) {
        total += action->getDuration();
    }
    return initWithDuration(total);
}

Sequence::~Sequence() {
    releaseAll(m_actions);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    if (!m_actions.empty()) {
        // The first child starts with the sequence, so it reads the node's state now. The others
        // start only when their turn comes and see what the earlier ones did.
        startChild(0);
    }
}

void Sequence::startChild(std::size_t index) {
    m_currentAction = m_actions[index];
    m_currentAction->startWithTarget(m_target);
    m_currentStarted = true;
}

void Sequence::stop() {
    if (m_current < m_actions.size() && m_currentStarted) {
        // Only the running child needs stopping: earlier ones were stopped as they finished, and
        // later ones haven't started.
        m_actions[m_current]->stop();
    }
    ActionInterval::stop();
}

float Sequence::step(float dt) {
    if (m_done) {
        // A finished sequence uses no time and hands all of it back.
        return dt;
    }
    m_elapsed += dt;
    // Most steps: the running child goes on.
    if (m_currentStarted && m_target) {
        FiniteTimeAction* child = m_currentAction;
        float left = child->step(dt);
        if (!child->isDone()) {
            return 0.0f;
        }
        child->stop();
        ++m_current;
        m_currentStarted = false;
        // With children of 0.3 and 0.5 seconds, a first step of 0.4 finishes the first and passes
        // the remaining 0.1 to the second at once.
        return runFrom(left);
    }
    return runFrom(dt);
}

float Sequence::runFrom(float left) {
    while (m_current < m_actions.size()) {
        if (!m_target) {
            return 0.0f; // stopped by one of its own call-backs
        }
        if (!m_currentStarted) {
            startChild(m_current);
        }
        FiniteTimeAction* child = m_currentAction;
        // left may already be 0 here. The loop still goes on until a child is not done, so instant
        // actions next in line run in this same frame.
        left = child->step(left);
        if (!child->isDone()) {
            return 0.0f;
        }
        child->stop();
        ++m_current;
        m_currentStarted = false;
    }
    // An empty sequence gets here directly and returns its whole step.
    m_done = true;
    return left;
}

void Sequence::update(float t) {
    // step adds the difference to m_elapsed, so the next call measures from there.
    step(forwardDelta(t, m_duration, m_elapsed));
}

// -- Spawn ----------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    m_actions = retainAll(actions);
    float longest = 0;
    for (FiniteTimeAction* action : m_actions) {
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    releaseAll(m_actions);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* action : m_actions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* action : m_actions) {
        // Children that finished were already stopped in step; a second stop is avoided.
        if (!action->isDone()) {
            action->stop();
        }
    }
    ActionInterval::stop();
}

float Spawn::step(float dt) {
    if (m_done) {
        return dt;
    }
    m_elapsed += dt;
    bool allDone = true;
    float left = dt;
    for (FiniteTimeAction* action : m_actions) {
        // Once a call-back has stopped the spawn, the remaining children must not be stepped.
        if (!m_target) {
            return 0.0f;
        }
        if (action->isDone()) {
            continue;
        }
        float childLeft = action->step(dt);
        if (action->isDone()) {
            action->stop();
            // The child that ends last leaves the least time. If two children need 0.2 and 0.3
            // more and dt is 0.5, they leave 0.3 and 0.2, and the spawn returns 0.2.
            left = std::min(left, childLeft);
        } else {
            allDone = false;
        }
    }
    if (!allDone) {
        return 0.0f;
    }
    m_done = true;
    return m_actions.empty() ? dt : left;
}

void Spawn::update(float t) {
    step(forwardDelta(t, m_duration, m_elapsed));
}

// -- Repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        return false;
    }
    m_inner = action;
    m_inner->retain();
    // Zero runs are treated as one.
    m_times = std::max(1u, times);
    return initWithDuration(action->getDuration() * static_cast<float>(m_times));
}

Repeat::~Repeat() {
    if (m_inner) {
        m_inner->release();
    }
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_count = 0;
    m_inner->startWithTarget(target);
}

void Repeat::stop() {
    if (!m_inner->isDone()) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

float Repeat::step(float dt) {
    if (m_done) {
        return dt;
    }
    m_elapsed += dt;
    float left = dt;
    while (true) {
        if (!m_target) {
            return 0.0f;
        }
        // Time left by one run goes into the next: with an inner action of 0.2 seconds and a step
        // of 0.5, two runs finish and the third gets about 0.1.
        left = m_inner->step(left);
        if (!m_inner->isDone()) {
            return 0.0f;
        }
        m_inner->stop();
        // The count is tested before the restart, so the inner action isn't started again after
        // its last run. It also ends the loop when the inner action takes no time.
        if (++m_count >= m_times) {
            m_done = true;
            return left;
        }
        // Each run reads its start values anew, so a MoveBy moves on from its last position, while
        // a MoveTo already at its goal stays put.
        m_inner->startWithTarget(m_target);
    }
}

void Repeat::update(float t) {
    step(forwardDelta(t, m_duration, m_elapsed));
}

} // namespace engine
