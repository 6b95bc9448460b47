#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace engine {

// A vector of plain values that keeps its first N in place and goes to the heap only beyond
// them: a node's few entries sit beside the rest of its record instead of one pointer away.
template <class T, std::size_t N> class SmallVector {
    static_assert(std::is_trivially_copyable_v<T>, "SmallVector holds plain values only");

public:
    SmallVector() = default;
    SmallVector(const SmallVector& other) { *this = other; }
    SmallVector(SmallVector&& other) noexcept { *this = std::move(other); }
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
            m_heap = std::move(other.m_heap);
            m_capacity = other.m_capacity;
            m_size = other.m_size;
            if (m_heap) {
                m_data = m_heap.get();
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

    void push_back(const T& value) {
        if (m_size == m_capacity) {
            reserve(m_capacity * 2);
        }
        data()[m_size++] = value;
    }

    // Keeps the storage; the values beyond the size are left as they are.
    void clear() { m_size = 0; }

    // Removes the values `remove` holds for, keeping the order of the rest.
    template <class Pred> void eraseIf(Pred remove) {
        T* kept = std::remove_if(begin(), end(), remove);
        m_size = static_cast<std::size_t>(kept - begin());
    }

private:
    void reserve(std::size_t capacity) {
        if (capacity <= m_capacity) {
            return;
        }
        auto heap = std::make_unique<T[]>(capacity);
        std::copy(begin(), end(), heap.get());
        m_heap = std::move(heap);
        m_data = m_heap.get();
        m_capacity = capacity;
    }

    T* m_data = m_inline; // m_inline or m_heap
    std::size_t m_size = 0;
    std::size_t m_capacity = N;
    T m_inline[N];
    std::unique_ptr<T[]> m_heap;
};

} // namespace engine
