// The application base: the hub through which library code finds the
// services of the process, and the per-thread registry that holds it.
#pragma once

#include <cstdint>

#include "platform/Win32.h"

class TQSoundObserver;
class TQUpdateTargetList;

// Processor classes that select blit routine variants.
constexpr int32_t kTQProcessorNoMMX = 1;
constexpr int32_t kTQProcessorMMX = 10;
constexpr int32_t kTQProcessorMMXPlus = 11;

// The class for CPUID leaf 1's EDX: MMX is bit 23; FXSR, SSE and SSE2 are
// bits 24 to 26.
int32_t TQProcessorClassFromCpuid(uint32_t edx);
// Asks the processor (class 1 where there is no CPUID).
int32_t TQDetectProcessorClass();

class TQApp {
public:
    TQApp();
    TQApp(const TQApp&) = delete;
    TQApp& operator=(const TQApp&) = delete;
    // Drops the application's registrations, so that no thread can find an
    // application that no longer exists.
    virtual ~TQApp();

    virtual HINSTANCE GetInstance() = 0;
    // Library code reports internal failures here; the base ignores them.
    virtual void ReportError(uint32_t module, uint32_t code);
    virtual TQUpdateTargetList* GetUpdateTargets() = 0;
    virtual TQSoundObserver* GetSoundObserver() = 0;

    int32_t GetProcessorClass() const { return m_processorClass; }
    // The time base that update targets are scheduled in.
    uint32_t GetCurrentTime() const { return m_currentTime; }
    void SetCurrentTime(uint32_t now) { m_currentTime = now; }

protected:
    int32_t m_processorClass;
    uint32_t m_currentTime = 0;
};

constexpr int kTQMaxRegisteredApps = 20;

// Registers `app` for the calling thread; null removes the thread's entry.
void TQRegisterApp(TQApp* app);
// The application registered for the calling thread, or null.
TQApp* TQGetApp();
