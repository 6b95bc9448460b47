#pragma once

namespace engine {

// Intrusive reference count. A new object starts with one reference, owned by its creator;
// `autorelease()` hands that reference to the pool, which drops it at the end of the frame.
// Parents retain their children, so a node added to the tree survives the drain.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_referenceCount; }
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

private:
    unsigned int m_referenceCount = 1;
};

// Creates T with `init(args...)`, auto-released; null when init fails.
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace engine
