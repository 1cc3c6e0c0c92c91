// Message boxes always leave a line on standard error, so that a failure is
// seen even with no display; with one, the backend also shows a box.
#include <cstdio>
#include <string>

#include "core/Captures.h"
#include "core/DisplayDriver.h"

namespace {

// The box may have several lines; the log line must stay one.
std::string OneLine(const char* text) {
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

}  // namespace

int MessageBox(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type) {
    const char* shownText = text ? text : "";
    const char* shownCaption = caption ? caption : "Error";  // the Win32 default caption
    std::fprintf(stderr, "%s: %s\n", OneLine(shownCaption).c_str(), OneLine(shownText).c_str());
    std::fflush(stderr);
    platform::core::RecordMessageBox(shownText, shownCaption, type);
    const platform::core::DisplayDriver* driver = platform::core::DisplayDriverIfStarted();
    if (driver && driver->messageBox) driver->messageBox(shownCaption, shownText, type);
    return IDOK;
}
