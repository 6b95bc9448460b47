#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are floats; sums of them land a hair below the exact figure.
constexpr double TIME_EPSILON = 1e-5;
// A long stall does not replay more runs than this in one frame.
constexpr unsigned int MAX_CATCH_UP_RUNS = 64;
} // namespace

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    auto update = [&](std::vector<UpdateEntry>& list) {
        for (UpdateEntry& entry : list) {
            if (entry.target == target && !entry.removed) {
                entry.priority = priority;
                entry.callback = callback;
                return true;
            }
        }
        return false;
    };
    if (update(m_updates) || update(m_pendingUpdates)) {
        return;
    }
    UpdateEntry entry{target, priority, paused, false, std::move(callback), m_nextOrder++};
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(entry));
    } else {
        m_updates.push_back(std::move(entry));
        mergePending();
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    forEachUpdate([target](UpdateEntry& entry) {
        if (entry.target == target) {
            entry.removed = true;
        }
    });
    if (!m_updating) {
        compact();
    }
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) {
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (TimerEntry& timer : *list) {
            if (!timer.removed && timer.target == target && timer.key == key) {
                return &timer;
            }
        }
    }
    return nullptr;
}

const Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (TimerEntry* existing = findTimer(key, target)) {
        existing->callback = std::move(callback);
        existing->interval = std::max(0.0f, interval);
        existing->repeat = repeat;
        existing->delay = std::max(0.0f, delay);
        return;
    }
    TimerEntry timer{target,
                     key,
                     std::move(callback),
                     std::max(0.0f, interval),
                     std::max(0.0f, delay),
                     repeat,
                     0,
                     0.0,
                     0.0,
                     delay <= 0.0f,
                     paused,
                     false};
    if (m_updating) {
        m_pendingTimers.push_back(std::move(timer));
    } else {
        m_timers.push_back(std::move(timer));
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (TimerEntry* timer = findTimer(key, target)) {
        timer->removed = true;
    }
    if (!m_updating) {
        compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    forEachTimer([target](TimerEntry& timer) {
        if (timer.target == target) {
            timer.removed = true;
        }
    });
    if (!m_updating) {
        compact();
    }
}

void Scheduler::unscheduleAll() {
    forEachUpdate([](UpdateEntry& entry) { entry.removed = true; });
    forEachTimer([](TimerEntry& timer) { timer.removed = true; });
    if (!m_updating) {
        compact();
    }
}

void Scheduler::pauseTarget(void* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(void* target) {
    setTargetPaused(target, false);
}

void Scheduler::setTargetPaused(void* target, bool paused) {
    forEachUpdate([target, paused](UpdateEntry& entry) {
        if (entry.target == target) {
            entry.paused = paused;
        }
    });
    forEachTimer([target, paused](TimerEntry& timer) {
        if (timer.target == target) {
            timer.paused = paused;
        }
    });
}

bool Scheduler::isTargetPaused(void* target) const {
    for (const UpdateEntry& entry : m_updates) {
        if (entry.target == target && !entry.removed) {
            return entry.paused;
        }
    }
    for (const TimerEntry& timer : m_timers) {
        if (timer.target == target && !timer.removed) {
            return timer.paused;
        }
    }
    return false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(m_mainThreadMutex);
    m_mainThreadFunctions.push_back(std::move(function));
}

void Scheduler::runTimer(TimerEntry& timer, double dt) {
    timer.elapsed += dt;
    timer.sinceLast += dt;
    if (!timer.delayDone) {
        if (timer.elapsed + TIME_EPSILON < timer.delay) {
            return;
        }
        timer.elapsed = std::max(0.0, timer.elapsed - timer.delay);
        timer.delayDone = true;
        float since = static_cast<float>(timer.sinceLast);
        timer.sinceLast = timer.elapsed;
        Callback callback = timer.callback;
        callback(since);
        if (timer.removed) {
            return;
        }
        if (timer.repeat != REPEAT_FOREVER && timer.timesRun++ >= timer.repeat) {
            timer.removed = true;
            return;
        }
        if (timer.interval <= 0.0) {
            return;
        }
    }
    if (timer.interval <= 0.0) {
        // Every frame, once; a timer just past its delay waits for the next frame.
        if (timer.sinceLast <= 0.0) {
            return;
        }
        float since = static_cast<float>(timer.sinceLast);
        timer.sinceLast = 0;
        timer.elapsed = 0;
        Callback callback = timer.callback;
        callback(since);
        if (!timer.removed && timer.repeat != REPEAT_FOREVER && timer.timesRun++ >= timer.repeat) {
            timer.removed = true;
        }
        return;
    }
    for (unsigned int runs = 0;
         runs < MAX_CATCH_UP_RUNS && timer.elapsed + TIME_EPSILON >= timer.interval; ++runs) {
        timer.elapsed = std::max(0.0, timer.elapsed - timer.interval);
        float since = static_cast<float>(timer.sinceLast - timer.elapsed);
        timer.sinceLast = timer.elapsed;
        Callback callback = timer.callback;
        callback(since);
        if (timer.removed) {
            return;
        }
        if (timer.repeat != REPEAT_FOREVER && timer.timesRun++ >= timer.repeat) {
            timer.removed = true;
            return;
        }
    }
}

void Scheduler::update(float frameDt) {
    double dt = static_cast<double>(frameDt) * m_timeScale;

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(m_mainThreadMutex);
        functions.swap(m_mainThreadFunctions);
    }
    for (auto& function : functions) {
        function();
    }

    m_updating = true;
    std::stable_sort(
        m_updates.begin(), m_updates.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        if (!m_updates[i].removed && !m_updates[i].paused) {
            // Copy: the call-back may replace itself.
            Callback callback = m_updates[i].callback;
            callback(static_cast<float>(dt));
        }
    }
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        if (!m_timers[i].removed && !m_timers[i].paused) {
            TimerEntry& timer = m_timers[i];
            runTimer(timer, dt);
        }
    }
    m_updating = false;
    compact();
    mergePending();
}

void Scheduler::mergePending() {
    for (UpdateEntry& entry : m_pendingUpdates) {
        if (!entry.removed) {
            m_updates.push_back(std::move(entry));
        }
    }
    m_pendingUpdates.clear();
    for (TimerEntry& timer : m_pendingTimers) {
        if (!timer.removed) {
            m_timers.push_back(std::move(timer));
        }
    }
    m_pendingTimers.clear();
}

void Scheduler::compact() {
    std::erase_if(m_updates, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(m_timers, [](const TimerEntry& t) { return t.removed; });
}

} // namespace engine
