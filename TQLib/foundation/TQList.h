// A doubly linked list of small values, and a variant with iteration
// cursors that several walkers can hold at once.
#pragma once

#include <cassert>
#include <cstdint>

template <class T>
class TQList {
public:
    struct Node {
        T value;
        Node* next;
        Node* prev;
    };

    TQList() = default;
    TQList(const TQList&) = delete;
    TQList& operator=(const TQList&) = delete;
    ~TQList() { RemoveAll(); }

    void AddHead(const T& value) { Link(new Node{value, m_first, nullptr}, m_first); }
    void AddTail(const T& value) { Link(new Node{value, nullptr, m_last}, nullptr); }

    // Inserts before the first node holding `*position`; at the tail when
    // there is no such node or no position is given.
    void InsertBefore(const T& value, const T* position) {
        Node* before = position ? Find(*position) : nullptr;
        if (before == nullptr) {
            AddTail(value);
            return;
        }
        Link(new Node{value, before, before->prev}, before);
    }

    // The list must not be empty.
    T RemoveHead() {
        assert(m_first != nullptr);
        return RemoveNode(m_first);
    }

    T RemoveNode(Node* node) {
        T value = node->value;
        (node->prev ? node->prev->next : m_first) = node->next;
        (node->next ? node->next->prev : m_last) = node->prev;
        delete node;
        --m_count;
        return value;
    }

    bool Remove(const T& value) {
        Node* node = Find(value);
        if (node == nullptr) return false;
        RemoveNode(node);
        return true;
    }

    void RemoveAll() {
        while (m_first != nullptr) RemoveNode(m_first);
    }

    Node* Find(const T& value) const {
        for (Node* node = m_first; node != nullptr; node = node->next)
            if (node->value == value) return node;
        return nullptr;
    }

    Node* GetFirst() const { return m_first; }
    Node* GetLast() const { return m_last; }
    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

private:
    // `node` already points at its neighbours; `before` is its successor.
    void Link(Node* node, Node* before) {
        (node->prev ? node->prev->next : m_first) = node;
        (before ? before->prev : m_last) = node;
        ++m_count;
    }

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    int32_t m_count = 0;
};

// Bookkeeping of iterations over a list.
class TQListBase {
public:
    // Returns the cursor claimed, or the number of cursors when all are taken.
    virtual int AcquireCursor(int& index) = 0;
    virtual void ReleaseCursor(int index) = 0;
    virtual void BeginIteration() = 0;
    virtual void EndIteration() = 0;

protected:
    ~TQListBase() = default;
};

template <class T, int N>
class TQPtrInstanceList : public TQListBase, public TQList<T> {
public:
    using Node = typename TQList<T>::Node;

    int AcquireCursor(int& index) override {
        for (index = 0; index < N; ++index) {
            if (m_inUse[index]) continue;
            m_inUse[index] = true;
            m_cursors[index] = nullptr;
            BeginIteration();
            return index;
        }
        return N;
    }

    void ReleaseCursor(int index) override {
        m_inUse[index] = false;
        m_cursors[index] = nullptr;
        EndIteration();
    }

    void BeginIteration() override { ++m_depth; }
    void EndIteration() override { --m_depth; }

    // The caller points an acquired cursor at the first node to start.
    Node*& Cursor(int index) { return m_cursors[index]; }

    bool Next(T& value, int index) {
        Node*& cursor = m_cursors[index];
        if (cursor != nullptr) cursor = cursor->next;
        if (cursor == nullptr) return false;
        value = cursor->value;
        return true;
    }

    int32_t GetDepth() const { return m_depth; }

private:
    Node* m_cursors[N] = {};
    bool m_inUse[N] = {};
    int32_t m_depth = 0;
};
