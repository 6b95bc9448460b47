#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;

// Per-frame updates and named repeating call-backs, keyed by target (any object address).
// Everything runs on the main thread inside `update(dt)`; entries added while a frame runs
// start in the next frame, so a call-back scheduled at time t with delay d first runs in the
// frame in which t + d is reached.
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
        Callback callback;
        std::uint64_t order;
    };
    struct TimerEntry {
        void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned int repeat;
        unsigned int timesRun;
        double elapsed;
        double sinceLast;
        bool delayDone;
        bool paused;
        bool removed;
    };

    // Visits running and pending entries alike.
    template <class Fn> void forEachUpdate(Fn fn) {
        for (auto* list : {&m_updates, &m_pendingUpdates}) {
            for (UpdateEntry& entry : *list) {
                fn(entry);
            }
        }
    }
    template <class Fn> void forEachTimer(Fn fn) {
        for (auto* list : {&m_timers, &m_pendingTimers}) {
            for (TimerEntry& timer : *list) {
                fn(timer);
            }
        }
    }
    void setTargetPaused(void* target, bool paused);
    void runTimer(TimerEntry& timer, double dt);
    void mergePending();
    void compact();
    TimerEntry* findTimer(const std::string& key, void* target);
    const TimerEntry* findTimer(const std::string& key, void* target) const;

    std::vector<UpdateEntry> m_updates;
    std::vector<UpdateEntry> m_pendingUpdates;
    std::vector<TimerEntry> m_timers;
    std::vector<TimerEntry> m_pendingTimers;
    bool m_updating = false;
    std::uint64_t m_nextOrder = 0;
    float m_timeScale = 1.0f;

    std::mutex m_mainThreadMutex;
    std::vector<std::function<void()>> m_mainThreadFunctions;
};

} // namespace engine
