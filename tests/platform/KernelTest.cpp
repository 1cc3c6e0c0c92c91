// Kernel stand-ins: version, module path, critical sections, events, the
// string table, debugger output, message boxes and the clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>

#include "ScopedSettings.h"

namespace {

// Checks the Win32 kernel calls that the platform layer provides by calling them as a program
// would and comparing return values, output parameters and last-error codes. The platform::test
// hooks stand on the other side: they set the version or the time, and hand back what was sent to
// the debugger and to message boxes. The version and the string table are set for the whole
// process, so the tests that change them put them back before they end. The log and clock tests
// instead hold a ScopedSettings object for their whole body. Handles are followed from creation
// until after they are closed, when further use must fail.
TEST(Version, DefaultsToAModernNtAndCanBeOverridden) {
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);

    platform::test::SetVersion(VER_PLATFORM_WIN32_NT, 4, 0);
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    // The override would otherwise stay in force for later tests, as no fixture restores it here.
    platform::test::ResetVersion();

    info.dwOSVersionInfoSize = 0;
    EXPECT_FALSE(GetVersionEx(&info)) << "the size field must be set, as on Win32";
}

TEST(ModuleFileName, IsTheRunningProgramAndTruncatesToTheBuffer) {
    char expected[PATH_MAX];
    // readlink does not terminate what it writes, so one byte of the buffer is held back for the
    // terminator added below.
    ssize_t length = readlink("/proc/self/exe", expected, sizeof expected - 1);
    // This catches a failed readlink (-1) and also makes sure that the path is longer than the 4
    // characters which fit in the small buffer further down, so that the call there really
    // truncates.
    ASSERT_GT(length, 4);
    expected[length] = '\0';

    char path[PATH_MAX];
    EXPECT_EQ(GetModuleFileName(nullptr, path, sizeof path), DWORD(length));
    EXPECT_STREQ(path, expected);

    // Five bytes hold 4 characters and the terminator; the result is the 4 characters copied, not
    // the full length.
    char small[5];
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 4u);
    EXPECT_EQ(std::string(small), std::string(expected, 4));
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs);  // the same thread again: no deadlock
    bool otherGotIn = false;
    // The thread may start at once or only later. Either way it cannot set the flag before the
    // second leave, so the check between the two leaves does not depend on timing.
    std::thread other([&] {
        EnterCriticalSection(&cs);
        otherGotIn = true;
        LeaveCriticalSection(&cs);
    });
    LeaveCriticalSection(&cs);
    // The flag is read while this thread still owns the section, which is what keeps the read from
    // racing with the other thread's write.
    EXPECT_FALSE(otherGotIn) << "still held once";
    LeaveCriticalSection(&cs);
    // Joining comes before both the last read of the flag and the deletion, so that the section is
    // not deleted while the other thread still uses it.
    other.join();
    EXPECT_TRUE(otherGotIn);
    DeleteCriticalSection(&cs);
}

// Thread procedure for the test below: it counts its runs through the pointer it is given and
// returns a value that can be recognised as the exit code.
DWORD RecordAndReturn(LPVOID parameter) {
    *static_cast<int*>(parameter) += 1;
    return 42;
}

// A suspended thread runs nothing until resumed; its handle is signalled
// when it has returned, with its exit code kept.
TEST(Thread, RunsOnceResumedAndSignalsItsEnd) {
    int runs = 0;
    HANDLE thread = CreateThread(nullptr, 0, RecordAndReturn, &runs, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    // The 50 ms give a thread that wrongly ignored CREATE_SUSPENDED time to run and be noticed.
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
    EXPECT_EQ(runs, 0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ABOVE_NORMAL);
    // ResumeThread returns the suspend count from before the call: 1 means that this call set the
    // thread going.
    EXPECT_EQ(ResumeThread(thread), 1u);
    // The wait must come before runs is read again: it orders the read after the thread's write,
    // and keeps the local variable alive until the thread is done with it.
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(ResumeThread(thread), 0xFFFFFFFFu);
}

TEST(Event, AutoResetLetsOneWaitThroughManualStaysSet) {
    // The second argument selects manual reset and the third the initial state, so this event
    // starts set and the other starts clear.
    HANDLE automatic = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(automatic && manual);
    // A successful wait uses up the signal of an auto-reset event, so the same wait right after it
    // times out.
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);

    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    // The event was left clear by the waits above, so the endless wait can end only through this
    // SetEvent, whether it comes before or after the wait begins.
    std::thread setter([&] { SetEvent(automatic); });
    EXPECT_EQ(WaitForSingleObject(automatic, INFINITE), WAIT_OBJECT_0);
    setter.join();

    EXPECT_TRUE(CloseHandle(automatic));
    EXPECT_TRUE(CloseHandle(manual));
    EXPECT_FALSE(CloseHandle(manual));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    // Named events are refused with a null handle.
    EXPECT_EQ(CreateEvent(nullptr, FALSE, FALSE, "named"), nullptr);
}

TEST(StringTable, LoadStringTruncatesAndMissesCleanly) {
    static const platform::StringResource kTexts[] = {{110, "Not a valid SCR file"}, {111, ""}};
    platform::SetStringTable(kTexts, 2);
    char buffer[8];
    // Eight bytes take 7 characters and the terminator, and the result counts the characters
    // without it.
    EXPECT_EQ(LoadString(nullptr, 110, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Not a v");
    char big[64];
    EXPECT_EQ(LoadString(GetModuleHandle(nullptr), 110, big, sizeof big), 20);
    EXPECT_STREQ(big, "Not a valid SCR file");
    EXPECT_EQ(LoadString(nullptr, 999, big, sizeof big), 0);
    EXPECT_STREQ(big, "");
    // An empty text gives 0 just as a missing identifier does, so the result alone cannot tell
    // them apart.
    EXPECT_EQ(LoadString(nullptr, 111, big, sizeof big), 0);
    // With room for one byte, only the terminator is written, over the 'x'.
    char one[1] = {'x'};
    EXPECT_EQ(LoadString(nullptr, 110, one, 1), 0);
    EXPECT_EQ(one[0], '\0');
    platform::SetStringTable(nullptr, 0);
}

TEST(Diagnostics, DebugOutputAndMessageBoxesAreCapturedAndLogged) {
    ScopedSettings settings;
    testing::internal::CaptureStderr();
    OutputDebugString("DirectX version = 0x200");
    EXPECT_EQ(MessageBox(nullptr, "first line\nsecond line\n", "Sorvanel 2", MB_OK | MB_ICONWARNING), IDOK);
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(platform::test::DebugOutput(), "DirectX version = 0x200");
    ASSERT_EQ(platform::test::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxCalls()[0].text, "first line\nsecond line\n");
    EXPECT_EQ(platform::test::MessageBoxCalls()[0].caption, "Sorvanel 2");
    EXPECT_EQ(platform::test::MessageBoxCalls()[0].type, UINT(MB_OK | MB_ICONWARNING));
    // On standard error the debug text gains a newline that the captured copy lacks. The message
    // box becomes one line, caption first: its inner newline turns into a space and its trailing
    // one leaves no space behind.
    EXPECT_EQ(err, "DirectX version = 0x200\nSorvanel 2: first line second line\n");
}

TEST(Clock, StepClockStartsAtZeroAndMovesOnFromTheSecondFrame) {
    // Each frame after the first adds 25 ms: three frames give 0, 25 and 50.
    ScopedSettings settings({{"ZEL_CLOCK", "step:25"}});
    EXPECT_EQ(timeGetTime(), 0u);
    platform::OnViewFrame();
    EXPECT_EQ(timeGetTime(), 0u);
    platform::OnViewFrame();
    platform::OnViewFrame();
    EXPECT_EQ(timeGetTime(), 50u);
    EXPECT_EQ(platform::ViewFrameCount(), 3);
    // The clock is unsigned 32-bit: 0xFFFFFFF0 is 16 short of wrapping, so a step of 25 lands on
    // 9.
    platform::test::SetTime(0xFFFFFFF0u);
    platform::OnViewFrame();
    EXPECT_EQ(timeGetTime(), 9u) << "32-bit wrap";
}

TEST(Clock, RealClockIgnoresTheTestHookAndNeverGoesBack) {
    ScopedSettings settings({{"ZEL_CLOCK", "real"}});
    DWORD before = timeGetTime();
    platform::test::SetTime(before + 100000);
    platform::OnViewFrame();
    DWORD after = timeGetTime();
    EXPECT_GE(after, before);
    // Had the hook worked, the difference would be at least 100000 ms.
    EXPECT_LT(after - before, 100000u);
}

}  // namespace
