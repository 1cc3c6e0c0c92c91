// What tests read back: message boxes, debugger text, rectangles drawn on
// window device contexts.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace platform::core {

void RecordMessageBox(const char* text, const char* caption, UINT type);
void RecordDebugOutput(const char* text);
void RecordWindowRectangle(const RECT& rect);
void RecordWindowFill(const RECT& rect, HBRUSH brush);

}  // namespace platform::core
