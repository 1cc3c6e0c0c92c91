// Thrown when a lost DirectDraw surface could not be restored.
#pragma once

#include "platform/Win32.h"

class TQDXSurfaceRestoreFailedException {
public:
    explicit TQDXSurfaceRestoreFailedException(HRESULT result) : m_result(result) {}
    // DirectDraw's answer to the Restore.
    HRESULT GetResult() const { return m_result; }

private:
    HRESULT m_result;
};
