// The Windows C runtime's generator and MulDiv: the player's random choices
// and scalings must come out as they did on Windows.
#include <cstdint>

#include "platform/Platform.h"

namespace platform::crt {
namespace {

// Per thread, starting from seed 1, as the runtime keeps it.
thread_local uint32_t t_state = 1;

}  // namespace

void srand(unsigned int seed) { t_state = seed; }

int rand() {
    t_state = t_state * 214013u + 2531011u;
    return int((t_state >> 16) & 0x7FFF);
}

}  // namespace platform::crt

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t product = int64_t(number) * numerator;
    int64_t quotient = product / denominator;
    int64_t remainder = product % denominator;
    // |remainder| < |denominator| <= 2^31, so doubling it cannot overflow.
    int64_t twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    int64_t divisor = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
    if (twice >= divisor) quotient += ((product < 0) == (denominator < 0)) ? 1 : -1;
    if (quotient < INT32_MIN || quotient > INT32_MAX) return -1;
    return int(quotient);
}
