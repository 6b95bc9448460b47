/*
 * Deletes objects when their last reference goes, and lets a release be put off: autorelease
 * queues the object, and drain later drops one reference per queued entry.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Singletons.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Ref::release() {
    assert(m_referenceCount > 0);
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

namespace {
Singleton<AutoreleasePool> s_pool;
} // namespace

AutoreleasePool* AutoreleasePool::getInstance() {
    return s_pool.get([] { return new AutoreleasePool(); },
                      [](AutoreleasePool* pool) {
                          pool->drain();
                          delete pool;
                      });
}

void AutoreleasePool::drain() {
    std::vector<Ref*> objects;
    // Releasing can run destructors that autorelease more objects; swapping first sends those to
    // the emptied member list instead of growing the vector being iterated.
    objects.swap(m_objects);
    for (Ref* object : objects) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
