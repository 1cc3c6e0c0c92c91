// Owning pointers for one object and for an array of plain elements.
#pragma once

template <class T>
class TQAutoPtr {
public:
    explicit TQAutoPtr(T* object = nullptr) : m_object(object) {}
    TQAutoPtr(const TQAutoPtr&) = delete;
    TQAutoPtr& operator=(const TQAutoPtr&) = delete;
    virtual ~TQAutoPtr() { Reset(); }

    // Deletes the held object; a deletion that throws is swallowed so that
    // an owner's destructor never leaves by an exception.
    virtual void Reset() {
        T* object = m_object;
        m_object = nullptr;
        try {
            delete object;
        } catch (...) {
        }
    }

    // Holds `object` instead, deleting what was held before.
    void Set(T* object) {
        if (object == m_object) return;
        Reset();
        m_object = object;
    }
    TQAutoPtr& operator=(T* object) {
        Set(object);
        return *this;
    }

    // Gives up ownership without deleting.
    T* Release() {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

protected:
    T* m_object;
};

template <class T>
class TQAutoArrayPtr : public TQAutoPtr<T> {
public:
    explicit TQAutoArrayPtr(T* array = nullptr) : TQAutoPtr<T>(array) {}
    // The array is freed here and the pointer cleared, so the base destructor
    // finds nothing left to delete.
    ~TQAutoArrayPtr() override { Reset(); }

    void Reset() override {
        T* array = this->m_object;
        this->m_object = nullptr;
        delete[] array;
    }

    TQAutoArrayPtr& operator=(T* array) {
        this->Set(array);
        return *this;
    }

    T& operator[](long index) const { return this->m_object[index]; }
};
