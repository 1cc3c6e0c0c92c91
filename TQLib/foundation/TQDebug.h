// Diagnostic output: formatted lines to the debugger and to a debug file.
#pragma once

#include <string>

#include "platform/Win32.h"

// Formats into 1024 characters and writes the result to the sink.
void TQDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The process-wide sink. The first write that opens the debug file
// truncates it and starts it with a header; later writes append.
class TQDebugSink {
public:
    // Null once the sink has been destroyed at exit; writes then do nothing.
    static TQDebugSink* Get();

    void Write(const char* text);

    // An empty path turns file output off. A new path starts a new file.
    void SetFilePath(const char* path);
    std::string GetFilePath();

private:
    TQDebugSink();
    ~TQDebugSink();
    TQDebugSink(const TQDebugSink&) = delete;
    TQDebugSink& operator=(const TQDebugSink&) = delete;

    static TQDebugSink& Instance();
    void WriteToFile(const char* text);

    CRITICAL_SECTION m_lock;
    std::string m_filePath;
    bool m_firstWrite = true;
};
