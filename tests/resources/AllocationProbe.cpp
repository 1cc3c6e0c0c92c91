// Replaces the array forms of new and delete in the test binary to watch
// their sizes; the memory still comes from malloc, so the sanitizers see
// every block.
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_largest{0};

}  // namespace

void resource_test::ResetLargestArrayAllocation() { g_largest = 0; }

std::size_t resource_test::LargestArrayAllocation() { return g_largest; }

void* operator new[](std::size_t size) {
    std::size_t seen = g_largest;
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
