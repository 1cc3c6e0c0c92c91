// The message queue: retrieval order, removal, filters, sent against posted
// messages, destruction, and posting across threads.
#include <gtest/gtest.h>

#include <thread>

#include "TestWindow.h"

namespace {

// Drives the message queue through windows made by the fixture and checks what comes out and in
// which order. Messages enter by PostMessage, PostQuitMessage or an invalid window area, leave
// through PeekMessage or GetMessage, and reach the window procedure by DispatchMessage.
// SendMessage goes to the procedure directly. Received() and MessagesOf() show what the procedure
// saw, so the tests clear that record before the step they measure. The three constants lie above
// WM_USER, where they cannot be mistaken for system messages such as WM_PAINT.
constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;
constexpr UINT kThird = WM_USER + 3;

// Adds a way to empty the queue into a list, so that a test can compare all remaining messages at
// once.
class MessageQueueTest : public WindowFixture {
protected:
    // Removes messages until none is left or a WM_PAINT (which stays) comes.
    std::vector<UINT> TakeAll(HWND filter = nullptr) {
        std::vector<UINT> taken;
        MSG msg;
        while (PeekMessage(&msg, filter, 0, 0, PM_REMOVE)) {
            taken.push_back(msg.message);
            // Taking a WM_PAINT does not validate the window, so without this break the loop would
            // receive the same paint forever.
            if (msg.message == WM_PAINT) break;
        }
        return taken;
    }
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderThenQuitThenPaint) {
    HWND hwnd = CreateFullScreen();  // shown, so it has an area to paint
    ASSERT_TRUE(hwnd);
    PostMessage(hwnd, kFirst, 0, 0);
    // The quit is kept as a flag with its exit code rather than as an entry in the queue, which is
    // why messages posted later still overtake it.
    PostQuitMessage(7);
    PostMessage(hwnd, kSecond, 0, 0);  // posted after the quit, still taken first

    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kFirst);
    EXPECT_EQ(msg.hwnd, hwnd);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kSecond);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    // WM_QUIT belongs to the thread, so it names no window; the exit code 7 travels in wParam.
    EXPECT_EQ(msg.hwnd, nullptr);

    // WM_PAINT is made from the update region: removing it does not validate.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_PAINT);
        EXPECT_EQ(msg.hwnd, hwnd);
    }
    // msg still holds the WM_PAINT from the last turn of the loop.
    DispatchMessage(&msg);  // DefWindowProc paints, which validates
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PeekWithoutRemovalLeavesMessagesAndReportsQuit) {
    // The window is created without WS_VISIBLE, so no WM_PAINT gets in among the posted messages.
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    PostMessage(hwnd, kFirst, 11, 22);
    MSG msg;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, kFirst);
    }
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, kFirst);
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 22);

    PostQuitMessage(3);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    // GetMessage returns 0 for WM_QUIT, which is what ends an ordinary message loop. The peek
    // before it reported the quit without clearing it.
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "the quit flag clears once WM_QUIT is taken";
}

TEST_F(MessageQueueTest, FiltersChooseByWindowAndRange) {
    HWND one = Create(WS_POPUP, 0, 0, 10, 10);
    HWND two = Create(WS_POPUP, 0, 0, 10, 10);
    // The handle value -1 is the Win32 filter for messages posted to no window at all.
    const HWND kThreadOnly = reinterpret_cast<HWND>(intptr_t(-1));
    struct Case {
        const char* name;
        HWND hwnd;
        // Both limits at 0 mean no range filter; otherwise both ends are included, so equal limits
        // select a single message.
        UINT min, max;
        UINT expected;  // 0: nothing matches
    } cases[] = {
        {"any window, any message", nullptr, 0, 0, kFirst},
        {"second window only", two, 0, 0, kSecond},
        {"range of the third", nullptr, kThird, kThird, kThird},
        {"thread messages only", kThreadOnly, 0, 0, kThird},
        {"first window, range of the second", one, kSecond, kSecond, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases peek without removing, so the three messages of the case before would
        // otherwise still be in the queue.
        Drain();
        PostMessage(one, kFirst, 0, 0);
        PostMessage(two, kSecond, 0, 0);
        PostMessage(nullptr, kThird, 0, 0);
        MSG msg;
        // The first match in posting order wins. In the last case window one has only kFirst
        // queued, and the range admits only kSecond, so both conditions must hold together and
        // nothing is found.
        BOOL found = PeekMessage(&msg, c.hwnd, c.min, c.max, PM_NOREMOVE);
        if (c.expected == 0) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(msg.message, c.expected);
        }
    }
}

TEST_F(MessageQueueTest, SentMessagesRunAtOncePostedOnesWaitForDispatch) {
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    // A value returned here becomes the result of the message, so sending 21 gives 42; nullopt
    // leaves the message to the default handling.
    SetOverride([](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == kFirst) return LRESULT(wParam * 2);
        return std::nullopt;
    });
    Received().clear();
    EXPECT_EQ(SendMessage(hwnd, kFirst, 21, 0), 42);
    EXPECT_EQ(MessagesOf(hwnd), std::vector<UINT>{kFirst});
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "a sent message is not queued";

    Received().clear();
    PostMessage(hwnd, kSecond, 0, 0);
    // Posting alone must not call the procedure; that happens at DispatchMessage below.
    EXPECT_TRUE(Received().empty());
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    DispatchMessage(&msg);
    EXPECT_EQ(MessagesOf(hwnd), std::vector<UINT>{kSecond});
}

TEST_F(MessageQueueTest, DestroyWindowSendsDestroyAndDropsItsMessages) {
    HWND doomed = Create(WS_POPUP, 0, 0, 10, 10);
    HWND other = Create(WS_POPUP, 0, 0, 10, 10);
    PostMessage(doomed, kFirst, 0, 0);
    PostMessage(other, kSecond, 0, 0);
    Received().clear();

    ASSERT_TRUE(DestroyWindow(doomed));
    EXPECT_EQ(MessagesOf(doomed), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(doomed));
    // kFirst was posted before kSecond but went away with its window, while the other window's
    // message is untouched.
    EXPECT_EQ(TakeAll(), std::vector<UINT>{kSecond});

    Received().clear();
    // Clearing the error first makes sure that the code checked below comes from this failed call.
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(doomed)) << "a dead handle fails harmlessly";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessage(doomed, kFirst, 0, 0));
    EXPECT_EQ(SendMessage(doomed, kFirst, 0, 0), 0);
    EXPECT_TRUE(Received().empty()) << "nothing reaches a destroyed window";
}

TEST_F(MessageQueueTest, MessageTakenBeforeDestructionIsDroppedOnDispatch) {
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    PostMessage(hwnd, kFirst, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    // The message has already been copied out into msg, so destroying the window cannot drop it
    // from the queue. DispatchMessage itself has to notice that the handle is dead.
    DestroyWindow(hwnd);
    Received().clear();
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_TRUE(Received().empty());
}

TEST_F(MessageQueueTest, PostFromAnotherThreadReachesTheWindowsThread) {
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    bool workerSawOwnMessage = false;
    std::thread worker([&] {
        // A thread message stays in the worker's own queue...
        PostMessage(nullptr, kThird, 0, 0);
        MSG own;
        // The peek runs on the worker, so it looks in the worker's queue and not in that of the
        // test's thread.
        workerSawOwnMessage = PeekMessage(&own, nullptr, 0, 0, PM_REMOVE) && own.message == kThird;
        // ...and a window's message goes to the thread that made the window,
        // waking it if it is blocked in GetMessage.
        PostMessage(hwnd, kFirst, 5, 6);
    });
    MSG msg;
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    // Join before any ASSERT: a failed one returns from the test, and destroying a thread that is
    // still joinable would end the whole program.
    worker.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, kFirst);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_TRUE(workerSawOwnMessage);
    // The worker has finished by now, so a thread message that had gone astray would already be
    // here.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "the worker's thread message is not ours";
}

}  // namespace
