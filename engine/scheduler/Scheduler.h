#pragma once

#include "engine/base/LinePool.h"
#include "engine/base/TargetTable.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;

// Per-frame updates and named repeating call-backs, keyed by target (any object address).
// Everything runs on the main thread inside `update(dt)`; entries added while a frame runs
// start in the next frame, so a call-back scheduled at time t with delay d first runs in the
// frame in which t + d is reached.
//
// Entries are kept per target, so scheduling, pausing and removing cost what the target holds,
// not what the scene holds. A frame runs updates by priority (then by when first scheduled),
// then timers target by target in the order the targets were first scheduled, each target's in
// the order scheduled.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // Per-frame update of a target; lower priorities run first.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);

    // Runs `callback` first after `delay` seconds, then every `interval` seconds, `repeat` more
    // times (REPEAT_FOREVER: until unscheduled). An interval of 0 runs every frame. The
    // argument is the time since the previous run. Re-scheduling an existing key keeps its
    // place but takes the new timing.
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: `function` runs on the main thread at the start of the next frame.
    void performFunctionInMainThread(std::function<void()> function);

    // One frame: queued main-thread functions, then per-frame updates, then timers.
    void update(float dt);

    // Time scale applied to dt (1 = real time).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

private:
    struct UpdateEntry {
        void* target;
        int priority;
        bool paused;
        bool removed;
        bool fresh;         // scheduled during the running frame: first runs in the next one
        int listedPriority; // the key of the list that holds it
        Callback callback;
        std::uint64_t order; // when first scheduled: the order within a priority
    };
    using UpdateList = std::list<UpdateEntry>;
    // What every frame reads comes first; the key and call-back after it.
    struct TimerEntry {
        double interval;
        double delay;
        double elapsed;
        double sinceLast;
        unsigned int repeat;
        unsigned int timesRun;
        bool delayDone;
        bool paused;
        bool removed;
        std::size_t keyHash; // compared before the key itself
        std::string key;
        Callback callback;
    };
    // On the line pool: a frame reads each target's first timer within one line.
    using TimerList = std::vector<TimerEntry, LineAllocator<TimerEntry>>;
    // The timers of one target, in the order they were scheduled.
    struct TimerTarget {
        void* target = nullptr;
        TimerList timers;
        TimerList pending;    // scheduled during the running frame
        bool touched = false; // listed in m_touchedTargets
    };
    // Call-backs a tidy-up takes out of the lists. They are dropped only once the lists are
    // whole again, because dropping one may release a node that calls back in here.
    using Leftovers = std::vector<Callback>;

    TimerEntry* findTimer(std::size_t keyHash, const std::string& key, void* target);
    const TimerEntry* findTimer(const std::string& key, void* target) const;
    TimerTarget& timerTarget(void* target);
    // Gives an entry its new call-back; see m_replacedCallbacks.
    void replaceCallback(Callback& slot, Callback callback);
    // Frees the target's removed timers now, or after the frame when one is running.
    void settle(TimerTarget& timers);
    void tidyTimers(TimerTarget& timers, Leftovers& leftovers);
    // Settles what changed during the frame.
    void tidyAfterFrame();
    void eraseUpdate(UpdateList::iterator entry, Leftovers& leftovers);
    // Puts an update entry in the list of its priority, by the order first scheduled.
    void placeUpdate(UpdateList::iterator entry);
    void setTargetPaused(void* target, bool paused);
    void runTimer(TimerEntry& timer, double dt);
    // The part of a run past the time check: the call-backs due and the repeat count.
    void fireTimer(TimerEntry& timer);

    // Per-frame updates by priority; the index finds a target's live entry.
    std::map<int, UpdateList> m_updates;
    std::unordered_map<void*, UpdateList::iterator> m_updateOf;
    // Entries changed during the frame, settled after it.
    std::vector<UpdateList::iterator> m_freshUpdates;
    std::vector<UpdateList::iterator> m_removedUpdates;
    std::vector<UpdateList::iterator> m_movedUpdates;

    // Timers by target; the frame visits targets in the order they were first scheduled.
    TargetTable<void*, TimerTarget> m_timerTargets;
    std::vector<void*> m_touchedTargets; // targets to tidy after the frame
    // Call-backs replaced during the frame (one may be running), dropped after it.
    Leftovers m_replacedCallbacks;

    bool m_updating = false;
    std::uint64_t m_nextOrder = 0;
    float m_timeScale = 1.0f;

    std::mutex m_mainThreadMutex;
    std::vector<std::function<void()>> m_mainThreadFunctions;
};

} // namespace engine
