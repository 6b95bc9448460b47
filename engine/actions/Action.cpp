/*
 * Holds the start, stop and repeat logic that actions share. Starting sets the target and clears
 * the done flag, and stopping drops the target; RepeatForever relies on both to run its inner
 * action again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_originalTarget = m_target = target;
    m_done = false;
}

void Action::stop() {
    // m_originalTarget stays, because ActionManager::removeAction() finds the entry through it.
    m_target = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    return true;
}

float ActionInstant::step(float dt) {
    if (!m_done) {
        m_done = true;
        execute();
    }
    return dt;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        return false;
    }
    m_inner = action;
    m_inner->retain();
    m_repeatsForever = true;
    return true;
}

RepeatForever::~RepeatForever() {
    if (m_inner) {
        m_inner->release();
    }
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::restart(float left) {
    // Restart as many times as this frame covers; a zero-length inner action restarts once.
    for (int restarts = 0; m_target && m_inner->isDone() && restarts < 64; ++restarts) {
        m_inner->startWithTarget(m_target);
        if (m_inner->getDuration() <= 0.0f) {
            break;
        }
        // With a 0.1 s inner action and 0.25 s left, the steps return about 0.15, 0.05 and then 0
        // with the action still running, which ends the loop.
        left = m_inner->step(left);
    }
}

} // namespace engine
