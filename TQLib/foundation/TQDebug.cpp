#include "foundation/TQDebug.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/Platform.h"

namespace {

constexpr int kPrintBufferSize = 1024;

// Set when the sink has gone at static destruction. Constant-initialised, so
// it is valid even before the sink is built and after it is gone.
constinit bool g_sinkDestroyed = false;

}  // namespace

TQDebugSink::TQDebugSink() : m_filePath(platform::GetSettings().debugFile) {
    InitializeCriticalSection(&m_lock);
}

TQDebugSink::~TQDebugSink() {
    g_sinkDestroyed = true;
    DeleteCriticalSection(&m_lock);
}

// A function-local static, so that the first write made during another
// object's static construction still finds a working sink.
TQDebugSink& TQDebugSink::Instance() {
    static TQDebugSink sink;
    return sink;
}

TQDebugSink* TQDebugSink::Get() { return g_sinkDestroyed ? nullptr : &Instance(); }

void TQDebugSink::Write(const char* text) {
    EnterCriticalSection(&m_lock);
    OutputDebugString(text);
    if (!m_filePath.empty()) WriteToFile(text);
    LeaveCriticalSection(&m_lock);
}

void TQDebugSink::WriteToFile(const char* text) {
    FILE* file = std::fopen(m_filePath.c_str(), m_firstWrite ? "wt" : "at");
    if (file == nullptr) return;  // the header waits for a write that does open it
    if (m_firstWrite) {
        const time_t now = std::time(nullptr);
        char started[32] = {};
        ctime_r(&now, started);
        std::fprintf(file, "TQ Debug Output : Started:- %s\n\n", started);
        m_firstWrite = false;
    }
    std::fputs(text, file);
    std::fclose(file);
}

void TQDebugSink::SetFilePath(const char* path) {
    EnterCriticalSection(&m_lock);
    m_filePath = path ? path : "";
    m_firstWrite = true;
    LeaveCriticalSection(&m_lock);
}

std::string TQDebugSink::GetFilePath() {
    EnterCriticalSection(&m_lock);
    std::string path = m_filePath;
    LeaveCriticalSection(&m_lock);
    return path;
}

void TQDebugPrint(const char* format, ...) {
    TQDebugSink* sink = TQDebugSink::Get();
    if (sink == nullptr) return;
    char buffer[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    sink->Write(buffer);
}
