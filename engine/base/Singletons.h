#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace engine {

// Every process-wide instance (the director, the caches, the managers) registers how to destroy
// itself when it is created; `destroySingletons()` destroys them all, newest first, so each goes
// before what it was built on. The test main runs it after every test, so no test sees what an
// earlier one left behind, and hosts run it before they return from main. The next use of a
// destroyed singleton makes a fresh one.
//
// A singleton keeps its instance in a `Singleton<T>` slot at namespace scope:
//     namespace { engine::Singleton<LevelManager> s_instance; }
//     LevelManager* LevelManager::getInstance() {
//         return s_instance.get([] { return new LevelManager(); },
//                               [](LevelManager* manager) { delete manager; });
//     }
// (the lambdas sit inside the member function, so private constructors and destructors work).
// `key` names the instance for `destroySingleton`.
void registerSingleton(const void* key, std::function<void()> destroy);
// Destroys every registered singleton, newest first; singletons created while this runs are
// destroyed too before it returns.
void destroySingletons();
// Destroys the one singleton registered under `key` now (a no-op when there is none).
void destroySingleton(const void* key);
// How many singletons exist right now; for tests.
std::size_t singletonCount();

namespace detail {
// Held while a singleton is created and while singletons are destroyed; recursive, because one
// singleton's constructor may fetch another.
std::recursive_mutex& singletonMutex();
} // namespace detail

template <class T> class Singleton {
public:
    constexpr Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The instance, made by `make` and registered with `destroy` on first use. Safe to call from
    // any thread (host threads post work through the director).
    template <class Make, class Destroy> T* get(Make make, Destroy destroy) {
        if (T* instance = m_instance.load(std::memory_order_acquire)) {
            return instance;
        }
        std::lock_guard<std::recursive_mutex> lock(detail::singletonMutex());
        if (T* instance = m_instance.load(std::memory_order_acquire)) {
            return instance;
        }
        T* instance = make();
        m_instance.store(instance, std::memory_order_release);
        // The slot still holds the instance while it is destroyed, so whatever its destructor
        // releases can still reach it; it is emptied afterwards.
        registerSingleton(this, [this, instance, destroy] {
            destroy(instance);
            m_instance.store(nullptr, std::memory_order_release);
        });
        return instance;
    }

    // The instance, or null when none exists.
    T* peek() const { return m_instance.load(std::memory_order_acquire); }
    // Destroys the instance now; the next `get` makes a fresh one.
    void destroy() { destroySingleton(this); }

private:
    std::atomic<T*> m_instance{nullptr};
};

} // namespace engine
