// Global memory blocks. Nothing here moves a block, so a "moveable" block
// is an ordinary heap block behind a small header that counts its locks.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Win32.h"

namespace {

struct alignas(std::max_align_t) Block {
    size_t bytes;
    unsigned locks;
};

Block* AsBlock(HGLOBAL memory) { return static_cast<Block*>(memory); }
unsigned char* DataOf(Block* block) { return reinterpret_cast<unsigned char*>(block + 1); }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    if (bytes > size_t(1) << 31) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* raw = std::malloc(sizeof(Block) + (bytes ? bytes : 1));
    if (!raw) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Block* block = new (raw) Block;
    block->bytes = bytes;
    block->locks = 0;
    if (flags & GMEM_ZEROINIT) std::memset(DataOf(block), 0, bytes);
    return block;
}

LPVOID GlobalLock(HGLOBAL memory) {
    if (!memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Block* block = AsBlock(memory);
    ++block->locks;
    return DataOf(block);
}

// FALSE once the block is no longer locked, with no error, as on Win32.
BOOL GlobalUnlock(HGLOBAL memory) {
    if (!memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Block* block = AsBlock(memory);
    if (block->locks > 0) --block->locks;
    SetLastError(0);
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    if (!memory) return nullptr;
    AsBlock(memory)->~Block();
    std::free(memory);
    return nullptr;
}
