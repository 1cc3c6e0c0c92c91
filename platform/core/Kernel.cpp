// Error codes, threads, the module, the OS version, critical sections,
// debugger output and the string table.
#include "core/Kernel.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "core/Captures.h"
#include "platform/Platform.h"

namespace platform::core {

// The conventional image base: any fixed non-null value serves.
HINSTANCE ModuleInstance() { return reinterpret_cast<HINSTANCE>(uintptr_t(0x00400000)); }

}  // namespace platform::core

namespace {

thread_local DWORD t_lastError = 0;

std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

struct VersionOverride {
    std::mutex mutex;
    DWORD platformId = VER_PLATFORM_WIN32_NT;
    DWORD major = 10;
    DWORD minor = 0;
};

VersionOverride& Version() {
    static VersionOverride version;
    return version;
}

struct StringTable {
    std::mutex mutex;
    std::map<UINT, std::string> texts;
};

StringTable& Strings() {
    static StringTable* table = new StringTable;  // outlives static destruction
    return *table;
}

std::mutex& DebugOutputMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

// Small, unique and never reused within the process, unlike kernel tids.
DWORD GetCurrentThreadId() {
    if (t_threadId == 0) t_threadId = g_nextThreadId++;
    return t_threadId;
}

DWORD GetModuleFileName(HMODULE hModule, LPSTR filename, DWORD size) {
    if (hModule && hModule != platform::core::ModuleInstance()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!filename || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || size_t(length) >= sizeof path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        filename[0] = '\0';
        return 0;
    }
    DWORD copied = DWORD(length) < size ? DWORD(length) : size - 1;
    std::memcpy(filename, path, copied);
    filename[copied] = '\0';
    return copied;
}

// Only the program itself is a module here; system libraries are not.
HMODULE GetModuleHandle(LPCSTR moduleName) {
    if (!moduleName) return platform::core::ModuleInstance();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

BOOL GetVersionEx(OSVERSIONINFO* info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    VersionOverride& v = Version();
    std::lock_guard<std::mutex> lock(v.mutex);
    info->dwMajorVersion = v.major;
    info->dwMinorVersion = v.minor;
    info->dwBuildNumber = 0;
    info->dwPlatformId = v.platformId;
    info->szCSDVersion[0] = '\0';
    return TRUE;
}

void InitializeCriticalSection(CRITICAL_SECTION* cs) { cs->impl = new std::recursive_mutex; }

void DeleteCriticalSection(CRITICAL_SECTION* cs) {
    delete static_cast<std::recursive_mutex*>(cs->impl);
    cs->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* cs) { static_cast<std::recursive_mutex*>(cs->impl)->lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* cs) { static_cast<std::recursive_mutex*>(cs->impl)->unlock(); }

// There is no debugger to attach: standard error stands in for it, but only
// with ZEL_DEBUG set, as a Windows debugger shows the output only when one
// is attached. A debugger shows each piece of output on a line of its own;
// so does this.
void OutputDebugString(LPCSTR text) {
    if (!text) return;
    bool shown = platform::GetSettings().debug;
    std::lock_guard<std::mutex> lock(DebugOutputMutex());
    size_t length = std::strlen(text);
    if (length == 0) return;
    if (shown) {
        std::fputs(text, stderr);
        if (text[length - 1] != '\n') std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    platform::core::RecordDebugOutput(text);
}

int LoadString(HINSTANCE /*instance*/, UINT id, LPSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    StringTable& table = Strings();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.texts.find(id);
    if (it == table.texts.end()) {
        buffer[0] = '\0';
        return 0;
    }
    size_t copied = std::min(it->second.size(), size_t(bufferMax - 1));
    std::memcpy(buffer, it->second.data(), copied);
    buffer[copied] = '\0';
    return int(copied);
}

namespace platform {

void SetStringTable(const StringResource* entries, size_t count) {
    StringTable& table = Strings();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.texts.clear();
    for (size_t i = 0; i < count; ++i) table.texts[entries[i].id] = entries[i].text ? entries[i].text : "";
}

namespace test {

void SetVersion(DWORD platformId, DWORD majorVersion, DWORD minorVersion) {
    VersionOverride& v = Version();
    std::lock_guard<std::mutex> lock(v.mutex);
    v.platformId = platformId;
    v.major = majorVersion;
    v.minor = minorVersion;
}

void ResetVersion() { SetVersion(VER_PLATFORM_WIN32_NT, 10, 0); }

}  // namespace test
}  // namespace platform
