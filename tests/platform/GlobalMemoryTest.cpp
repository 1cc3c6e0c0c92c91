// Global memory blocks as the MIDI player's stream buffers use them.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Win32.h"

TEST(GlobalMemory, ZeroedBlocksThatStayPutAndCountTheirLocks) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1024);
    ASSERT_NE(memory, nullptr);
    auto* first = static_cast<unsigned char*>(GlobalLock(memory));
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(first[i], 0) << i;
    std::memset(first, 0xAB, 1024);
    EXPECT_EQ(GlobalLock(memory), first);  // the same block every time
    EXPECT_TRUE(GlobalUnlock(memory));     // still locked once
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GetLastError(), 0u);         // unlocked: not an error
    EXPECT_EQ(GlobalFree(memory), nullptr);

    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, size_t(1) << 40), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
}
