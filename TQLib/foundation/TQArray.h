// An array of small values that grows on access by exact need plus a fixed
// increment (no doubling).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

template <class T, int32_t Grow_>
class TQArray {
public:
    TQArray() = default;
    TQArray(const TQArray&) = delete;
    TQArray& operator=(const TQArray&) = delete;
    virtual ~TQArray() { delete[] m_elements; }

    // Reading past the size grows the array as writing does: callers rely on
    // element access alone to extend it.
    T& operator[](int32_t index) {
        if (index >= m_capacity) Grow(index);
        if (index >= m_size) m_size = index + 1;
        return m_elements[index];
    }

    // Reads without growing: an element beyond the size reads as T().
    T Get(int32_t index) const { return index >= 0 && index < m_size ? m_elements[index] : T(); }

    int32_t GetSize() const { return m_size; }
    int32_t GetCapacity() const { return m_capacity; }

protected:
    virtual void Grow(int32_t index) {
        // Computed in 64 bits so an index near the top of the range cannot
        // wrap to a tiny block.
        const int64_t capacity = int64_t(index) + 1 + Grow_;
        T* fresh = new T[size_t(capacity)]();
        std::copy_n(m_elements, std::min<int64_t>(capacity, m_capacity), fresh);
        delete[] m_elements;
        m_elements = fresh;
        m_capacity = int32_t(std::min<int64_t>(capacity, INT32_MAX));
        m_size = index + 1;
    }

private:
    T* m_elements = nullptr;
    int32_t m_size = 0;
    int32_t m_capacity = 0;
};
