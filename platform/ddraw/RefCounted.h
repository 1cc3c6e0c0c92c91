// Reference counting for our COM-style objects: they start with one
// reference, owned by whoever created them, and delete themselves at zero.
#pragma once

#include "platform/DDraw.h"

namespace platform::ddraw {

template <typename Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Answers QueryInterface for the ids this object stands for.
    HRESULT Answer(bool known, void** out) {
        if (!out) return DDERR_INVALIDPARAMS;
        *out = known ? static_cast<Interface*>(this) : nullptr;
        if (!known) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

private:
    ULONG references_ = 1;
};

}  // namespace platform::ddraw
