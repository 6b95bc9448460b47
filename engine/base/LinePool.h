#pragma once

#include <cstddef>

namespace engine {

// Storage for the objects a frame visits (nodes and actions): slots of one to four cache lines,
// aligned to a line, cut from slabs. A frame reads many of them within their first line; on a
// line of their own they cost one line each, where the general allocator packs them across
// two. A freed slot goes to the freeing thread's list and is handed out again; slabs are kept
// for the program's life.
//
// Larger objects, and every object in sanitizer builds (so that use after free is still
// caught), come from the general allocator.
namespace LinePool {

void* allocate(std::size_t bytes);
void release(void* slot, std::size_t bytes);
// False in sanitizer builds, where every object comes from the general allocator.
bool pooling();

} // namespace LinePool

// A standard allocator on the line pool, for the short lists a frame visits (a target's
// timers): the list's first entry starts on a line of its own.
template <class T> struct LineAllocator {
    using value_type = T;
    LineAllocator() = default;
    template <class U> LineAllocator(const LineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(LinePool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { LinePool::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const LineAllocator<U>&) const { return true; }
};

} // namespace engine
