// The C-runtime generator and MulDiv, which must match Windows exactly.
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "platform/Platform.h"

namespace {

using platform::crt::rand;
using platform::crt::srand;

TEST(CrtRand, SeedOneGivesTheRuntimeSequence) {
    // Seeds explicitly because an earlier test on this thread may have moved the generator on.
    srand(1);
    std::vector<int> values;
    for (int i = 0; i < 5; ++i) values.push_back(rand());
    EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(CrtRand, EveryThreadStartsAsIfSeededWithOne) {
    // Disturbs this thread's generator first. If the state were shared, the new thread would
    // continue from seed 99 and not return 41, the first value for seed 1.
    srand(99);
    rand();
    int first = 0;
    std::thread([&] { first = rand(); }).join();
    EXPECT_EQ(first, 41);
}

TEST(CrtRand, StaysInRangeAndRepeatsForTheSameSeed) {
    srand(0xDEADBEEF);
    std::vector<int> a;
    for (int i = 0; i < 1000; ++i) {
        a.push_back(rand());
        ASSERT_GE(a.back(), 0);
        ASSERT_LE(a.back(), platform::crt::kRandMax);
    }
    srand(0xDEADBEEF);
    // Restarting from the same seed must replay all 1000 values, so no state survives srand.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(rand(), a[size_t(i)]);
}

// The product is formed in more than 32 bits and rounded to the nearest whole number, halves going
// away from zero: 10 * 3 / 4 = 7.5 gives 8, and -7.5 gives -8. A zero divisor or a quotient
// outside int returns -1, which is also a possible ordinary result.
TEST(MulDiv, RoundsHalfAwayFromZeroAndRejectsOverflow) {
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {10, 3, 4, 8},                 // 7.5
        {-10, 3, 4, -8},               // -7.5
        {10, 3, -4, -8},               // -7.5
        {-10, -3, -4, -8},             // -7.5
        {7, 1, 3, 2},                  // 2.33
        {8, 1, 3, 3},                  // 2.67
        {-8, 1, 3, -3},                // -2.67
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 62 bits
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MAX, 2, 1, -1},           // does not fit
        {INT_MIN, 1, -1, -1},          // 2^31 does not fit
        {5, 7, 0, -1},                 // no divisor
        {0, 0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
