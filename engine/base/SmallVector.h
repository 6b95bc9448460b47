#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// A vector of plain values that keeps its first N in place and goes to the heap only beyond
// them: a node's few entries sit beside the rest of its record instead of one pointer away.
// The header is 16 bytes (the storage, a 32-bit size and capacity), so the record stays small.
template <class T, std::size_t N> class SmallVector {
    static_assert(std::is_trivially_copyable_v<T>, "SmallVector holds plain values only");

public:
    SmallVector() = default;
    SmallVector(const SmallVector& other) { *this = other; }
    SmallVector(SmallVector&& other) noexcept { *this = static_cast<SmallVector&&>(other); }
    ~SmallVector() { freeHeap(); }
    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) {
            clear();
            reserve(other.m_size);
            std::copy(other.begin(), other.end(), data());
            m_size = other.m_size;
        }
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            freeHeap();
            m_size = other.m_size;
            m_capacity = other.m_capacity;
            if (other.onHeap()) {
                m_data = other.m_data; // the storage changes hands
            } else {
                std::copy(other.m_inline, other.m_inline + m_size, m_inline);
                m_data = m_inline;
            }
            other.m_data = other.m_inline;
            other.m_capacity = N;
            other.m_size = 0;
        }
        return *this;
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // May move the values: pointers into the vector do not survive it (indices do).
    void push_back(const T& value) {
        if (m_size == m_capacity) {
            reserve(std::size_t{m_capacity} * 2);
        }
        data()[m_size++] = value;
    }

    // Keeps the storage; the values beyond the size are left as they are.
    void clear() { m_size = 0; }

    // Removes the values `remove` holds for, keeping the order of the rest.
    template <class Pred> void eraseIf(Pred remove) {
        T* kept = std::remove_if(begin(), end(), remove);
        m_size = static_cast<std::uint32_t>(kept - begin());
    }

private:
    bool onHeap() const { return m_data != m_inline; }
    void freeHeap() {
        if (onHeap()) {
            delete[] m_data;
            m_data = m_inline;
            m_capacity = N;
        }
    }
    void reserve(std::size_t capacity) {
        if (capacity <= m_capacity) {
            return;
        }
        T* heap = new T[capacity];
        std::copy(begin(), end(), heap);
        freeHeap();
        m_data = heap;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }

    T* m_data = m_inline; // m_inline, or the heap beyond N values
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = N;
    T m_inline[N];
};

} // namespace engine
