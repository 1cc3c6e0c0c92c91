/*
 * Finds the application that belongs to the calling thread, and sorts the processor into a class
 * when a TQApp is built. Registration, lookup and the destructor share one table of slots under
 * one mutex, and the helpers that change the table rely on their caller to hold it. Slots are
 * searched in order, so when a thread has several entries the lowest slot wins.
 */
#include "foundation/TQApp.h"

#include <mutex>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

constexpr uint32_t kMmxBit = 1u << 23;
constexpr uint32_t kFxsrSseSse2Bits = (1u << 24) | (1u << 25) | (1u << 26);

// A null app marks a free slot; the thread id then means nothing.
struct AppEntry {
    TQApp* app;
    DWORD threadId;
};

// A plain table, as the registry is small; the lock only keeps a sound
// thread's lookup from racing the main thread's registration.
struct AppRegistry {
    std::mutex lock;
    AppEntry entries[kTQMaxRegisteredApps] = {};
    int count = 0;
};

// Constant-initialised, so that applications built during static
// initialisation, and destroyed during static destruction, always find it.
constinit AppRegistry g_registry;

AppRegistry& Registry() { return g_registry; }

void AddEntry(AppRegistry& registry, TQApp* app, DWORD threadId) {
    if (registry.count == 0) {
        for (auto& entry : registry.entries) entry = AppEntry{};
    }
    // A full table drops the registration silently, and the caller is not told.
    if (registry.count >= kTQMaxRegisteredApps) return;
    // An existing entry of the same thread is not replaced: the new one takes the first free slot
    // beside it.
    for (auto& entry : registry.entries) {
        if (entry.app != nullptr) continue;
        entry = AppEntry{app, threadId};
        ++registry.count;
        return;
    }
}

void RemoveEntries(AppRegistry& registry, bool (*matches)(const AppEntry&, const void*),
                   const void* what, bool firstOnly) {
    for (auto& entry : registry.entries) {
        if (entry.app == nullptr || !matches(entry, what)) continue;
        entry = AppEntry{};
        --registry.count;
        if (firstOnly) return;
    }
}

bool SameThread(const AppEntry& entry, const void* threadId) {
    return entry.threadId == *static_cast<const DWORD*>(threadId);
}

bool SameApp(const AppEntry& entry, const void* app) { return entry.app == app; }

}  // namespace

int32_t TQProcessorClassFromCpuid(uint32_t edx) {
    // MMX is tested first, so SSE bits without it still give class 1. An edx of 0x00800000 gives
    // 10, and 0x02800000, which adds bit 25, gives 11.
    if ((edx & kMmxBit) == 0) return kTQProcessorNoMMX;
    if ((edx & kFxsrSseSse2Bits) != 0) return kTQProcessorMMXPlus;
    return kTQProcessorMMX;
}

int32_t TQDetectProcessorClass() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // A zero result means the processor does not offer leaf 1, and the lowest class is returned.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) return TQProcessorClassFromCpuid(edx);
#endif
    return kTQProcessorNoMMX;
}

TQApp::TQApp() : m_processorClass(TQDetectProcessorClass()) {}

TQApp::~TQApp() {
    AppRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Matching by application rather than by thread clears the entries that other threads made for
    // it too.
    RemoveEntries(registry, SameApp, this, false);
}

void TQApp::ReportError(uint32_t, uint32_t) {}

void TQRegisterApp(TQApp* app) {
    AppRegistry& registry = Registry();
    const DWORD threadId = GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (app != nullptr)
        AddEntry(registry, app, threadId);
    else
        RemoveEntries(registry, SameThread, &threadId, true);
}

TQApp* TQGetApp() {
    AppRegistry& registry = Registry();
    const DWORD threadId = GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const auto& entry : registry.entries)
        if (entry.app != nullptr && entry.threadId == threadId) return entry.app;
    return nullptr;
}
