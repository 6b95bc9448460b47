#include "engine/base/LinePool.h"

#include "engine/base/Sanitizers.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace engine::LinePool {

namespace {

constexpr std::size_t LINE = 64;
constexpr std::size_t CLASSES = 4; // one to four lines
constexpr std::size_t SLAB_BYTES = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

// A thread's free slots, and the slab it cuts new slots from, per size class.
struct ThreadSlots {
    FreeSlot* free[CLASSES] = {};
    char* next[CLASSES] = {};
    char* end[CLASSES] = {};
};

thread_local ThreadSlots t_slots;

// Every slab taken, so that slabs stay reachable for the program's life: a slot may be freed by
// another thread than the one that cut it, and objects are still freed during exit.
struct Slabs {
    std::mutex mutex;
    std::vector<void*> all;
};
Slabs& slabs() {
    static Slabs* all = new Slabs();
    return *all;
}

char* newSlab() {
    void* slab = std::aligned_alloc(LINE, SLAB_BYTES);
    if (!slab) {
        throw std::bad_alloc();
    }
    Slabs& all = slabs();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.all.push_back(slab);
    return static_cast<char*>(slab);
}

// The size class of `bytes` (lines less one), or CLASSES when the pool does not serve it.
std::size_t classOf(std::size_t bytes) {
    return !M3_ADDRESS_SANITIZER && bytes > 0 ? (bytes + LINE - 1) / LINE - 1 : CLASSES;
}

} // namespace

bool pooling() {
    return M3_ADDRESS_SANITIZER == 0;
}

void* allocate(std::size_t bytes) {
    const std::size_t sizeClass = classOf(bytes);
    if (sizeClass >= CLASSES) {
        return ::operator new(bytes);
    }
    ThreadSlots& slots = t_slots;
    if (FreeSlot* slot = slots.free[sizeClass]) {
        slots.free[sizeClass] = slot->next;
        return slot;
    }
    const std::size_t slotBytes = (sizeClass + 1) * LINE;
    if (slots.next[sizeClass] == slots.end[sizeClass]) {
        slots.next[sizeClass] = newSlab();
        slots.end[sizeClass] = slots.next[sizeClass] + SLAB_BYTES / slotBytes * slotBytes;
    }
    void* slot = slots.next[sizeClass];
    slots.next[sizeClass] += slotBytes;
    return slot;
}

void release(void* slot, std::size_t bytes) {
    if (!slot) {
        return;
    }
    const std::size_t sizeClass = classOf(bytes);
    if (sizeClass >= CLASSES) {
        ::operator delete(slot);
        return;
    }
    ThreadSlots& slots = t_slots;
    slots.free[sizeClass] = new (slot) FreeSlot{slots.free[sizeClass]};
}

} // namespace engine::LinePool
