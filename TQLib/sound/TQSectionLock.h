// Holds a critical section for a scope: the mixer, its thread and the
// channels each guard their state shared with the mixing thread this way.
#pragma once

#include "platform/Win32.h"

class TQSectionLock {
public:
    explicit TQSectionLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~TQSectionLock() { LeaveCriticalSection(&m_cs); }
    TQSectionLock(const TQSectionLock&) = delete;
    TQSectionLock& operator=(const TQSectionLock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};
