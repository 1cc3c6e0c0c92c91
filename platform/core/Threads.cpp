// Threads: each runs its function on a std::thread once resumed; the handle
// is signalled when the function has returned. A thread never resumed runs
// nothing and ends when its last handle goes.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/KernelObjects.h"

namespace platform::core {
namespace {

// Shared by the ThreadObject and the running thread through a shared_ptr, so it lasts until both
// are done with it. `mutex` guards the other fields, and `changed` serves two waits: RunThread's
// for a resume and Wait's for the finish.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable changed;
    DWORD suspendCount = 0;
    bool abandoned = false;  // every handle closed before it was resumed
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    int priority = THREAD_PRIORITY_NORMAL;
};

// Takes the state by value, so the thread keeps it alive even after the last handle has closed and
// the ThreadObject is gone.
void RunThread(std::shared_ptr<ThreadState> state, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->changed.wait(lock, [&] { return state->suspendCount == 0 || state->abandoned; });
        // Being abandoned matters only while still suspended. A thread resumed from 1 to 0 whose
        // handle closes before it wakes still runs its function.
        if (state->abandoned && state->suspendCount != 0) return;
    }
    // Runs with the mutex released; otherwise Resume, Priority, ExitCode and a timed Wait would
    // block until the function returned.
    DWORD code = start(parameter);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->exitCode = code;
    state->finished = true;
    state->changed.notify_all();
}

class ThreadObject : public WaitableObject {
public:
    ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
        : state_(std::make_shared<ThreadState>()) {
        state_->suspendCount = suspended ? 1 : 0;
        // Detached, because destroying a joinable std::thread terminates the process; completion
        // is reported through `finished` instead of a join.
        std::thread(RunThread, state_, start, parameter).detach();
    }

    // Does not stop or wait for a running thread; it only lets one that is still suspended leave
    // RunThread without calling its function.
    ~ThreadObject() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->abandoned = true;
        state_->changed.notify_all();
    }

    // Returns true once the function has returned and false on a timeout; 0 milliseconds just
    // polls.
    bool Wait(DWORD milliseconds) override {
        std::unique_lock<std::mutex> lock(state_->mutex);
        auto done = [this] { return state_->finished; };
        // INFINITE is a DWORD value, so wait_for would treat it as a long but finite timeout.
        if (milliseconds == INFINITE) {
            state_->changed.wait(lock, done);
            return true;
        }
        return state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
    }

    // Returns the count from before the call: 1 means this call let the thread go, 0 that it was
    // not suspended. The count never drops below 0.
    DWORD Resume() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        DWORD previous = state_->suspendCount;
        if (previous > 0 && --state_->suspendCount == 0) state_->changed.notify_all();
        return previous;
    }

    // Only records the number for Priority to read back; the host's scheduler is not told.
    void SetPriority(int priority) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->priority = priority;
    }

    int Priority() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->priority;
    }

    DWORD ExitCode() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->exitCode;
    }

private:
    std::shared_ptr<ThreadState> state_;
};

}  // namespace
}  // namespace platform::core

using platform::core::FindKernelObjectOf;
using platform::core::ThreadObject;

// The ThreadObject's constructor already starts the std::thread, so without CREATE_SUSPENDED the
// function may be running before this returns. Security and stack size are ignored.
HANDLE CreateThread(void* /*security*/, size_t /*stackSize*/, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
    HANDLE handle = platform::core::InsertKernelObject(thread);
    // The kernel's id is only known inside the thread; callers use it as a name.
    if (threadId) *threadId = DWORD(reinterpret_cast<uintptr_t>(handle));
    return handle;
}

DWORD ResumeThread(HANDLE thread) {
    auto object = FindKernelObjectOf<ThreadObject>(thread);
    // 0 is a valid previous count, so failure needs a value of its own.
    return object ? object->Resume() : 0xFFFFFFFF;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    auto object = FindKernelObjectOf<ThreadObject>(thread);
    if (!object) return FALSE;
    object->SetPriority(priority);
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    auto object = FindKernelObjectOf<ThreadObject>(thread);
    return object ? object->Priority() : THREAD_PRIORITY_ERROR_RETURN;
}

// Gives STILL_ACTIVE until RunThread has stored the function's result.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    auto object = FindKernelObjectOf<ThreadObject>(thread);
    if (!object || !exitCode) return FALSE;
    *exitCode = object->ExitCode();
    return TRUE;
}
