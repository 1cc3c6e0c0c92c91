// The table behind HANDLE values: files and events live here, so a stale
// or made-up handle is refused instead of followed.
#pragma once

#include <memory>

#include "platform/Win32.h"

namespace platform::core {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Objects that WaitForSingleObject can wait on.
class WaitableObject : public KernelObject {
public:
    // True once signalled within the time (INFINITE: no limit).
    virtual bool Wait(DWORD milliseconds) = 0;
};

// Whether the thread is blocked in WaitForSingleObject on an event that is
// not signalled: it cannot run on until someone sets that event.
bool ThreadBlockedInWait(DWORD threadId);

HANDLE InsertKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);
// Removes the handle; the object goes when its last user lets it go.
bool RemoveKernelObject(HANDLE handle);

// The object of `handle` when it is a T, else null with ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> FindKernelObjectOf(HANDLE handle) {
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(FindKernelObject(handle));
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace platform::core
