// The largest array allocation made since the last reset, so that tests can
// tell that a size read from a file was not trusted before it was checked.
#pragma once

#include <cstddef>

namespace resource_test {

void ResetLargestArrayAllocation();
std::size_t LargestArrayAllocation();

}  // namespace resource_test
