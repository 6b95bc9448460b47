#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owning pointer for reference-counted members: retains what it holds, releases on reset.
// Constructing from a raw pointer shares it (retains); `adopt` takes over the reference a fresh
// `new` carries, and `make_ref` creates and adopts in one step:
//     auto record = engine::make_ref<DelayGemCreate>(cell, code, delay, -1);
template <class T> class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* object) : m_object(object) { retainObject(); }
    RefPtr(const RefPtr& other) : m_object(other.m_object) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.m_object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object == m_object) {
            return;
        }
        T* old = m_object;
        m_object = object;
        retainObject();
        if (old) {
            old->release();
        }
    }

    // Takes over the one reference the caller holds (a fresh `new T`): nothing is retained.
    static RefPtr adopt(T* object) {
        RefPtr held;
        held.m_object = object;
        return held;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // A raw pointer out of an owning one is spelled `get()`, so a caller sees where the
    // reference stops being held.
    explicit operator T*() const { return m_object; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_object == b.m_object; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_object == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_object == nullptr; }

private:
    void retainObject() {
        if (m_object) {
            m_object->retain();
        }
    }
    void releaseObject() {
        if (m_object) {
            std::exchange(m_object, nullptr)->release();
        }
    }

    T* m_object = nullptr;
};

// A new T(args...) owned by the returned pointer alone.
template <class T, class... Args> RefPtr<T> make_ref(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace engine
