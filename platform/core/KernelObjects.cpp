/*
 * Maps numeric handles to shared objects and implements events on top of that map. A call turns
 * its handle into a shared pointer under the table lock, then works on the object under the
 * object's own lock, so a long wait does not hold up the table. Waiting threads also note which
 * event they are blocked on, which lets another thread ask whether a given thread is stuck. Where
 * an event's lock and the lock of those notes are both needed, the event's is taken first.
 */
#include "core/KernelObjects.h"

#include <condition_variable>
#include <chrono>
#include <mutex>
#include <unordered_map>

namespace platform::core {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Handles start above zero and go up by 4 (0x100, 0x104, 0x108), so a closed handle's number
    // finds nothing later.
    uintptr_t next = 0x100;  // handles are never reused
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

class EventObject : public WaitableObject, public std::enable_shared_from_this<EventObject> {
public:
    EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    void Set() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag stays set when nobody is waiting, so a later Wait returns at once. For an
        // auto-reset event one wake-up is enough, as only one waiter can consume the signal.
        signalled_ = true;
        if (manualReset_) changed_.notify_all();
        else changed_.notify_one();
    }

    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = false;
    }

    // An auto-reset event lets exactly one waiter through per Set.
    bool Wait(DWORD milliseconds) override {
        std::unique_lock<std::mutex> lock(mutex_);
        auto ready = [this] { return signalled_; };
        // Registered even if the event is already signalled; Blocks tests the flag as well, so
        // such a thread is not reported as blocked.
        NoteBlocked(GetCurrentThreadId(), weak_from_this());
        bool woken = true;
        // INFINITE needs its own branch: taken as a number, 4294967295 ms would end after about
        // 49.7 days.
        if (milliseconds == INFINITE) changed_.wait(lock, ready);
        else woken = changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
        NoteBlocked(GetCurrentThreadId(), {});
        if (!woken) return false;
        // Consumed under the same lock that saw it set, so a second waiter finds it false and
        // sleeps on. A timeout returns earlier and leaves the flag alone.
        if (!manualReset_) signalled_ = false;
        return true;
    }

    // Whether `threadId` is blocked in this event's wait with nothing to
    // wake it: checked under the event's lock, which the waiter holds while
    // it registers and unregisters, so a waiter just woken never counts.
    bool Blocks(DWORD threadId) {
        std::lock_guard<std::mutex> lock(mutex_);
        return !signalled_ && BlockingEvent(threadId).get() == this;
    }

    // Releases the registry lock on return, so ThreadBlockedInWait can then take the event's lock
    // without reversing the order used in Wait.
    static std::shared_ptr<EventObject> BlockingEvent(DWORD threadId) {
        std::lock_guard<std::mutex> lock(BlockedMutex());
        auto it = Blocked().find(threadId);
        return it == Blocked().end() ? nullptr : it->second.lock();
    }

private:
    static std::mutex& BlockedMutex() {
        static std::mutex* mutex = new std::mutex;
        return *mutex;
    }
    static std::unordered_map<DWORD, std::weak_ptr<EventObject>>& Blocked() {
        static auto* blocked = new std::unordered_map<DWORD, std::weak_ptr<EventObject>>;
        return *blocked;
    }
    static void NoteBlocked(DWORD threadId, std::weak_ptr<EventObject> event) {
        std::lock_guard<std::mutex> lock(BlockedMutex());
        // An empty pointer counts as expired, which is how Wait unregisters its thread.
        if (event.expired()) Blocked().erase(threadId);
        else Blocked()[threadId] = std::move(event);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    const bool manualReset_;
    bool signalled_;
};

}  // namespace

// The thread may wake or move to another event between the two steps, so Blocks looks the
// registration up again under the event's lock.
bool ThreadBlockedInWait(DWORD threadId) {
    std::shared_ptr<EventObject> event = EventObject::BlockingEvent(threadId);
    return event && event->Blocks(threadId);
}

HANDLE InsertKernelObject(std::shared_ptr<KernelObject> object) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    uintptr_t id = table.next;
    table.next += 4;
    table.objects.emplace(id, std::move(object));
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveKernelObject(HANDLE handle) {
    std::shared_ptr<KernelObject> released;  // destroyed after the lock is dropped
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.objects.end()) return false;
    released = std::move(it->second);
    table.objects.erase(it);
    return true;
}

}  // namespace platform::core

using platform::core::EventObject;
using platform::core::FindKernelObjectOf;

HANDLE CreateEvent(void* /*security*/, BOOL manualReset, BOOL initialState, LPCSTR name) {
    if (name) {  // named events would be shared across processes: not offered
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return platform::core::InsertKernelObject(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    auto object = FindKernelObjectOf<EventObject>(event);
    if (!object) return FALSE;
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto object = FindKernelObjectOf<EventObject>(event);
    if (!object) return FALSE;
    object->Reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // This reference keeps the event alive during the wait, even if another thread closes the
    // handle; closing does not wake the waiter.
    auto object = FindKernelObjectOf<platform::core::WaitableObject>(handle);
    if (!object) return WAIT_FAILED;
    return object->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
    if (!platform::core::RemoveKernelObject(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
