/*
 * Collects what the program shows or prints, so that tests can check it afterwards. The record
 * functions append to one process-wide store under its mutex, and ClearCaptures empties it between
 * checks. The readers return references into that store without locking, so nothing should be
 * recorded or cleared while a test is looking at them.
 */
#include "core/Captures.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {

struct CaptureStore {
    std::mutex mutex;
    std::vector<test::MessageBoxCall> messageBoxes;
    std::string debugOutput;
    std::vector<RECT> rectangles;
    std::vector<test::FillCall> fills;
};

// Never destroyed: threads may still write diagnostics during exit.
CaptureStore& Store() {
    static CaptureStore* store = new CaptureStore;
    return *store;
}

}  // namespace

namespace core {

void RecordMessageBox(const char* text, const char* caption, UINT type) {
    std::lock_guard<std::mutex> lock(Store().mutex);
    Store().messageBoxes.push_back({text, caption, type});
}

void RecordDebugOutput(const char* text) {
    std::lock_guard<std::mutex> lock(Store().mutex);
    // Pieces are joined without a separator, so "a" and then "b" read back as "ab"; `text` must
    // not be null.
    Store().debugOutput += text;
}

void RecordWindowRectangle(const RECT& rect) {
    std::lock_guard<std::mutex> lock(Store().mutex);
    Store().rectangles.push_back(rect);
}

void RecordWindowFill(const RECT& rect, HBRUSH brush) {
    std::lock_guard<std::mutex> lock(Store().mutex);
    Store().fills.push_back({rect, brush});
}

}  // namespace core

namespace test {

const std::vector<MessageBoxCall>& MessageBoxCalls() { return Store().messageBoxes; }
const std::string& DebugOutput() { return Store().debugOutput; }
const std::vector<RECT>& WindowRectangles() { return Store().rectangles; }
const std::vector<FillCall>& WindowFills() { return Store().fills; }

void ClearCaptures() {
    // One lock covers all four logs, so no record lands between their clearings.
    std::lock_guard<std::mutex> lock(Store().mutex);
    Store().messageBoxes.clear();
    Store().debugOutput.clear();
    Store().rectangles.clear();
    Store().fills.clear();
}

}  // namespace test
}  // namespace platform
