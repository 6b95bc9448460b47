/*
 * Keeps one process-wide list of destroy callbacks in creation order and runs them from the back.
 * Registering, destroying and counting take the same recursive mutex, so a callback can fetch or
 * destroy another singleton on its own thread without deadlock.
 */
#include "engine/base/Singletons.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Entry {
    const void* key;
    std::function<void()> destroy;
};

// Never freed, so singletons fetched while the process exits still find their registry.
std::vector<Entry>& registry() {
    static auto* entries = new std::vector<Entry>();
    return *entries;
}

} // namespace

namespace detail {

std::recursive_mutex& singletonMutex() {
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}

} // namespace detail

void registerSingleton(const void* key, std::function<void()> destroy) {
    std::lock_guard<std::recursive_mutex> lock(detail::singletonMutex());
    registry().push_back({key, std::move(destroy)});
}

void destroySingletons() {
    std::lock_guard<std::recursive_mutex> lock(detail::singletonMutex());
    std::vector<Entry>& entries = registry();
    while (!entries.empty()) {
        // The entry leaves the list before its callback runs, because the callback may itself
        // register or destroy singletons and so change the vector.
        Entry entry = std::move(entries.back());
        entries.pop_back();
        entry.destroy();
    }
}

void destroySingleton(const void* key) {
    std::lock_guard<std::recursive_mutex> lock(detail::singletonMutex());
    std::vector<Entry>& entries = registry();
    auto found = std::find_if(entries.rbegin(), entries.rend(),
                              [key](const Entry& entry) { return entry.key == key; });
    if (found == entries.rend()) {
        return;
    }
    Entry entry = std::move(*found);
    // A reverse iterator's base() points one element further on, hence the next(): with A, B, C
    // and B found, this erases B, not C.
    entries.erase(std::next(found).base());
    entry.destroy();
}

std::size_t singletonCount() {
    std::lock_guard<std::recursive_mutex> lock(detail::singletonMutex());
    return registry().size();
}

} // namespace engine
