/*
 * Runs per-frame updates and keyed timers for targets identified by pointer. Each frame, update
 * first runs the functions queued for the main thread, then the update entries priority by
 * priority, then the timers target by target. While m_updating is set, call-backs may schedule and
 * unschedule freely: removals only set a flag, new timers wait in a pending list, and new updates
 * are marked fresh. tidyAfterFrame then applies these changes. Removed call-backs are gathered in
 * a Leftovers list that is destroyed last, since destroying one may run destructors that call into
 * the scheduler again.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are floats; sums of them land a hair below the exact figure.
constexpr double TIME_EPSILON = 1e-5;
// A long stall does not replay more runs than this in one frame.
constexpr unsigned int MAX_CATCH_UP_RUNS = 64;
} // namespace

// -- per-frame updates ------------------------------------------------------------------------

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    // A target has at most one live update entry. Scheduling it again swaps the call-back and
    // perhaps the priority, but the entry keeps its paused state and its order number.
    if (auto it = m_updateOf.find(target); it != m_updateOf.end()) {
        UpdateList::iterator entry = it->second;
        replaceCallback(entry->callback, std::move(callback));
        if (entry->priority != priority) {
            entry->priority = priority;
            // The running frame keeps its order; the new place counts from the next one.
            if (m_updating) {
                m_movedUpdates.push_back(entry);
            } else {
                placeUpdate(entry);
            }
        }
        return;
    }
    UpdateList& list = m_updates[priority];
    // The entry is fresh when added during a frame, which keeps the running walk from calling it
    // even if it lands in a list still to be visited.
    list.push_back(UpdateEntry{target, priority, paused, false, m_updating, priority,
                               std::move(callback), m_nextOrder++});
    UpdateList::iterator entry = std::prev(list.end());
    m_updateOf.emplace(target, entry);
    if (m_updating) {
        m_freshUpdates.push_back(entry);
    }
}

// Moves an entry to the list of its new priority. listedPriority names the list it is really in,
// which differs from priority between a change made during a frame and the end of that frame. An
// entry queued twice is harmless, as the second call finds the two equal.
void Scheduler::placeUpdate(UpdateList::iterator entry) {
    if (entry->listedPriority == entry->priority) {
        return;
    }
    auto from = m_updates.find(entry->listedPriority);
    UpdateList& to = m_updates[entry->priority];
    // Keeps each list sorted by order number, so a moved entry ranks by when it was first
    // scheduled: order 7 joining 3, 5, 9 goes before 9.
    auto at = to.end();
    while (at != to.begin() && std::prev(at)->order > entry->order) {
        --at;
    }
    // Splicing relinks the node without copying it, so the iterator held in m_updateOf stays
    // valid.
    to.splice(at, from->second, entry);
    entry->listedPriority = entry->priority;
    if (from->second.empty()) {
        m_updates.erase(from);
    }
}

void Scheduler::eraseUpdate(UpdateList::iterator entry, Leftovers& leftovers) {
    leftovers.push_back(std::move(entry->callback));
    auto list = m_updates.find(entry->listedPriority);
    list->second.erase(entry);
    if (list->second.empty()) {
        m_updates.erase(list);
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = m_updateOf.find(target);
    if (it == m_updateOf.end()) {
        return;
    }
    UpdateList::iterator entry = it->second;
    // Forgotten at once, even during a frame, so that scheduling the target again makes a new
    // entry instead of reviving the removed one.
    m_updateOf.erase(it);
    entry->removed = true;
    if (m_updating) {
        m_removedUpdates.push_back(entry);
        return;
    }
    Leftovers leftovers;
    eraseUpdate(entry, leftovers);
}

// -- timers -----------------------------------------------------------------------------------

namespace {
std::size_t hashOf(const std::string& key) {
    return std::hash<std::string>{}(key);
}
} // namespace

// Searches pending timers too, so a timer added during the frame can be changed or removed before
// it joins. Removed ones are passed over, which lets their key be used again at once. The hash
// rules out most mismatches cheaply; comparing the key settles collisions.
Scheduler::TimerEntry* Scheduler::findTimer(std::size_t keyHash, const std::string& key,
                                            void* target) {
    TimerTarget* timers = m_timerTargets.find(target);
    if (!timers) {
        return nullptr;
    }
    for (auto* list : {&timers->timers, &timers->pending}) {
        for (TimerEntry& timer : *list) {
            if (!timer.removed && timer.keyHash == keyHash && timer.key == key) {
                return &timer;
            }
        }
    }
    return nullptr;
}

const Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(hashOf(key), key, target);
}

void Scheduler::replaceCallback(Callback& slot, Callback callback) {
    // During a frame the call-back replaced may be the one running: it is dropped after the
    // frame, so the frame can call its entries' call-backs in place.
    if (m_updating) {
        m_replacedCallbacks.push_back(std::move(slot));
    }
    slot = std::move(callback);
}

Scheduler::TimerTarget& Scheduler::timerTarget(void* target) {
    TimerTarget& timers = m_timerTargets.obtain(target);
    timers.target = target;
    return timers;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    const std::size_t keyHash = hashOf(key);
    // Scheduling a live key again changes its call-back and timing, but the time elapsed, the run
    // count and the paused state carry on.
    if (TimerEntry* existing = findTimer(keyHash, key, target)) {
        replaceCallback(existing->callback, std::move(callback));
        existing->interval = std::max(0.0f, interval);
        existing->repeat = repeat;
        existing->delay = std::max(0.0f, delay);
        return;
    }
    // Without a delay, delayDone starts true and the first run comes after one interval; with a
    // delay, the first run comes when the delay ends.
    TimerEntry timer{std::max(0.0f, interval),
                     std::max(0.0f, delay),
                     0.0,
                     0.0,
                     repeat,
                     0,
                     delay <= 0.0f,
                     paused,
                     false,
                     keyHash,
                     key,
                     std::move(callback)};
    TimerTarget& timers = timerTarget(target);
    if (m_updating) {
        // The frame walks the timers by raw pointer, and growing that list could move them in
        // memory under a running call-back.
        timers.pending.push_back(std::move(timer));
        settle(timers);
    } else {
        timers.timers.push_back(std::move(timer));
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (TimerEntry* timer = findTimer(hashOf(key), key, target)) {
        timer->removed = true;
        settle(*m_timerTargets.find(target));
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    TimerTarget* timers = m_timerTargets.find(target);
    if (!timers) {
        return;
    }
    for (auto* list : {&timers->timers, &timers->pending}) {
        for (TimerEntry& timer : *list) {
            timer.removed = true;
        }
    }
    settle(*timers);
}

void Scheduler::unscheduleAll() {
    Leftovers leftovers;
    for (auto& [priority, list] : m_updates) {
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
            // Entries removed earlier in this frame are already queued; queuing one twice would
            // erase it twice in tidyAfterFrame.
            if (!entry->removed && m_updating) {
                m_removedUpdates.push_back(entry);
            }
            entry->removed = true;
            if (!m_updating) {
                leftovers.push_back(std::move(entry->callback));
            }
        }
    }
    m_updateOf.clear();
    if (!m_updating) {
        m_updates.clear();
    }
    m_timerTargets.forEachInOrder([&](TimerTarget& timers) {
        for (auto* list : {&timers.timers, &timers.pending}) {
            for (TimerEntry& timer : *list) {
                timer.removed = true;
                if (!m_updating) {
                    leftovers.push_back(std::move(timer.callback));
                }
            }
        }
        if (m_updating) {
            settle(timers);
        }
    });
    if (!m_updating) {
        m_timerTargets.clear();
    }
}

// Applies removals and additions now, or notes the target for the end of the frame. The touched
// flag keeps a target from being listed twice; tidyTimers may erase it the first time, and the
// second lookup would then find nothing.
void Scheduler::settle(TimerTarget& timers) {
    if (m_updating) {
        if (!timers.touched) {
            timers.touched = true;
            m_touchedTargets.push_back(timers.target);
        }
        return;
    }
    Leftovers leftovers;
    tidyTimers(timers, leftovers);
}

// Drops removed timers, appends the surviving pending ones in the order they were scheduled, and
// erases the target when none are left. The reference passed in must not be used afterwards, as
// its entry may be gone.
void Scheduler::tidyTimers(TimerTarget& timers, Leftovers& leftovers) {
    auto takeRemoved = [&leftovers](TimerEntry& timer) {
        if (timer.removed) {
            leftovers.push_back(std::move(timer.callback));
        }
        return timer.removed;
    };
    std::erase_if(timers.timers, takeRemoved);
    for (TimerEntry& timer : timers.pending) {
        if (!takeRemoved(timer)) {
            timers.timers.push_back(std::move(timer));
        }
    }
    timers.pending.clear();
    timers.touched = false;
    if (!timers.timers.empty()) {
        return;
    }
    m_timerTargets.erase(timers.target);
}

void Scheduler::pauseTarget(void* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(void* target) {
    setTargetPaused(target, false);
}

// Covers pending timers as well, so one added this frame joins with the right state. A paused
// timer is skipped by update, so its time stands still.
void Scheduler::setTargetPaused(void* target, bool paused) {
    if (auto it = m_updateOf.find(target); it != m_updateOf.end()) {
        it->second->paused = paused;
    }
    if (TimerTarget* timers = m_timerTargets.find(target)) {
        for (auto* list : {&timers->timers, &timers->pending}) {
            for (TimerEntry& timer : *list) {
                timer.paused = paused;
            }
        }
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    // Entries that join after the running frame do not count yet.
    if (auto it = m_updateOf.find(target); it != m_updateOf.end() && !it->second->fresh) {
        return it->second->paused;
    }
    if (const TimerTarget* timers = m_timerTargets.find(target)) {
        for (const TimerEntry& timer : timers->timers) {
            if (!timer.removed) {
                return timer.paused;
            }
        }
    }
    return false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(m_mainThreadMutex);
    m_mainThreadFunctions.push_back(std::move(function));
}

inline void Scheduler::runTimer(TimerEntry& timer, double dt) {
    timer.elapsed += dt;
    timer.sinceLast += dt;
    // Most frames a repeating timer is not due: no call.
    if (timer.delayDone && timer.interval > 0.0 && timer.elapsed + TIME_EPSILON < timer.interval) {
        return;
    }
    fireTimer(timer);
}

// Runs a timer that may be due. repeat counts the runs after the first: 0 gives one run, 2 gives
// three. With delay 1, interval 0.5 and a first frame of 1.7, the delay run is told 1.7 and leaves
// 0.7 elapsed; the loop below then runs once more with 0.5 and carries 0.2 into the next frame.
void Scheduler::fireTimer(TimerEntry& timer) {
    if (!timer.delayDone) {
        if (timer.elapsed + TIME_EPSILON < timer.delay) {
            return;
        }
        timer.elapsed = std::max(0.0, timer.elapsed - timer.delay);
        timer.delayDone = true;
        float since = static_cast<float>(timer.sinceLast);
        timer.sinceLast = timer.elapsed;
        timer.callback(since);
        // The call-back may have unscheduled its own timer. The entry is still in place because
        // removal during a frame only sets the flag.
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
        timer.callback(since);
        if (!timer.removed && timer.repeat != REPEAT_FOREVER && timer.timesRun++ >= timer.repeat) {
            timer.removed = true;
        }
        return;
    }
    // Catches up on missed intervals. With interval 0.1 and a frame of 0.25, it runs twice, each
    // told 0.1, and keeps 0.05. When the run limit is reached, the remaining time stays in elapsed
    // and is worked off in later frames.
    for (unsigned int runs = 0;
         runs < MAX_CATCH_UP_RUNS && timer.elapsed + TIME_EPSILON >= timer.interval; ++runs) {
        // The epsilon lets a run start a hair early, which would leave a slightly negative rest
        // without the clamp.
        timer.elapsed = std::max(0.0, timer.elapsed - timer.interval);
        float since = static_cast<float>(timer.sinceLast - timer.elapsed);
        timer.sinceLast = timer.elapsed;
        timer.callback(since);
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
        // Taken out under the lock but run without it, so a function may queue another without
        // deadlock; that one runs in the next update.
        functions.swap(m_mainThreadFunctions);
    }
    // m_updating is still false here, so whatever these functions schedule joins directly and
    // takes part in this same frame.
    for (auto& function : functions) {
        function();
    }

    m_updating = true;
    // Entries added meanwhile go to the lists' ends (std::list and std::map keep their
    // iterators) and are skipped as fresh; removed ones stay in place until the frame ends.
    for (auto& [priority, list] : m_updates) {
        for (UpdateEntry& entry : list) {
            if (!entry.removed && !entry.paused && !entry.fresh) {
                entry.callback(static_cast<float>(dt));
            }
        }
    }
    // Targets added meanwhile go to the order's end with pending timers only, and a target's
    // running timers do not move until the frame ends.
    m_timerTargets.forEachInOrder(
        [&](TimerTarget& timers) {
            for (TimerEntry *timer = timers.timers.data(), *end = timer + timers.timers.size();
                 timer != end; ++timer) {
                if (timer->removed || timer->paused) {
                    continue;
                }
                runTimer(*timer, dt);
                // Covers timers that ended by using up their repeats, which no unschedule call has
                // reported to settle.
                if (timer->removed) {
                    settle(timers);
                }
            }
        },
        // Asks for a later target's first timer early (inlined by force: a call that only
        // prefetches counts as free of effects, and the compiler would drop it).
        [](TimerTarget & later)
            __attribute__((always_inline)) { __builtin_prefetch(later.timers.data()); });
    m_updating = false;
    tidyAfterFrame();
}

// Must run with m_updating already false. Fresh and moved entries are handled before removed ones,
// because an entry can be in several of these lists and erasing it first would leave dangling
// iterators in the others.
void Scheduler::tidyAfterFrame() {
    Leftovers leftovers;
    leftovers.swap(m_replacedCallbacks);
    for (UpdateList::iterator entry : m_freshUpdates) {
        entry->fresh = false;
    }
    m_freshUpdates.clear();
    for (UpdateList::iterator entry : m_movedUpdates) {
        placeUpdate(entry);
    }
    m_movedUpdates.clear();
    for (UpdateList::iterator entry : m_removedUpdates) {
        eraseUpdate(entry, leftovers);
    }
    m_removedUpdates.clear();
    std::vector<void*> touched;
    touched.swap(m_touchedTargets);
    for (void* target : touched) {
        tidyTimers(*m_timerTargets.find(target), leftovers);
    }
}

} // namespace engine
