#pragma once

#include <vector>

namespace engine {

class Ref;

// Objects handed over with `Ref::autorelease()`; the director drains the pool once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object) { m_objects.push_back(object); }
    // Releases every object added so far; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

} // namespace engine
