/*
 * Checks how a CPUID feature word maps to a processor class, and how the application table answers
 * TQGetApp per calling thread. A TestApp can be found as soon as it is constructed, while a
 * BareApp enters the table when a test passes it to TQRegisterApp. Calling TQRegisterApp with
 * nullptr takes out the calling thread's first entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "TestApp.h"

namespace {

struct CpuidCase {
    uint32_t edx;
    int32_t processorClass;
    friend std::ostream& operator<<(std::ostream& out, const CpuidCase& c) {
        return out << "edx 0x" << std::hex << c.edx;
    }
};

class ProcessorClass : public ::testing::TestWithParam<CpuidCase> {};

TEST_P(ProcessorClass, FollowsMmxAndItsSuccessors) {
    EXPECT_EQ(TQProcessorClassFromCpuid(GetParam().edx), GetParam().processorClass);
}

constexpr uint32_t kMmx = 1u << 23;

// Without bit 23 the class is 1, even with all the other bits set. MMX alone gives 10, and bits 22
// and 27 do not raise it; any one of bits 24, 25 and 26 on top of MMX gives 11.
INSTANTIATE_TEST_SUITE_P(
    Edx, ProcessorClass,
    ::testing::Values(CpuidCase{0, 1}, CpuidCase{~kMmx, 1}, CpuidCase{kMmx, 10},
                      CpuidCase{kMmx | (1u << 22) | (1u << 27), 10},
                      CpuidCase{kMmx | (1u << 24), 11}, CpuidCase{kMmx | (1u << 25), 11},
                      CpuidCase{kMmx | (1u << 26), 11}, CpuidCase{0xFFFFFFFF, 11}));

TEST(App, KnowsItsProcessorClassAndStartsAtTimeZero) {
    TestApp app;
    EXPECT_EQ(app.GetProcessorClass(), TQDetectProcessorClass());
#if defined(__x86_64__)
    EXPECT_EQ(app.GetProcessorClass(), 11);  // every x86-64 processor has SSE2
#endif
    EXPECT_EQ(app.GetCurrentTime(), 0u);
}

TEST(AppRegistry, EachThreadFindsOnlyItsOwnApplication) {
    TestApp app;
    EXPECT_EQ(TQGetApp(), &app);
    // Starts as &app so that the nullptr checked below can come only from the other thread's
    // lookup. The join makes reading it afterwards free of a race.
    TQApp* seenByOtherThread = &app;
    std::thread([&] { seenByOtherThread = TQGetApp(); }).join();
    EXPECT_EQ(seenByOtherThread, nullptr);
}

TEST(AppRegistry, RemovingTakesOutTheCallingThreadsEntry) {
    TestApp app;
    TQRegisterApp(nullptr);
    EXPECT_EQ(TQGetApp(), nullptr);
    TQRegisterApp(nullptr);  // nothing left to remove
    EXPECT_EQ(TQGetApp(), nullptr);
}

// An application that leaves its registration to the test.
class BareApp : public TQApp {
public:
    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return nullptr; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
};

TEST(AppRegistry, HoldsAtMostTwentyApplications) {
    // Sized once, one above the limit, because the table holds the elements' addresses and a
    // growing vector would move them.
    std::vector<BareApp> apps(kTQMaxRegisteredApps + 1);
    for (BareApp& app : apps) TQRegisterApp(&app);  // the last one finds the table full
    // Each removal takes out this thread's first entry.
    for (int removed = 0; removed < kTQMaxRegisteredApps; ++removed) {
        EXPECT_EQ(TQGetApp(), &apps[removed]);
        TQRegisterApp(nullptr);
    }
    EXPECT_EQ(TQGetApp(), nullptr);
}

TEST(AppRegistry, DestroyedApplicationsCannotBeFound) {
    TQApp* dangling = nullptr;
    {
        TestApp app;
        dangling = &app;
        // The destructor has to clear both entries; taking out just the first would leave a
        // pointer to a dead object. The check below compares the address without dereferencing it.
        TQRegisterApp(&app);  // a second entry for this thread
    }
    EXPECT_NE(TQGetApp(), dangling);
    EXPECT_EQ(TQGetApp(), nullptr);
}

}  // namespace
