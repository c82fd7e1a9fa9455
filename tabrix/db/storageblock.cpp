#include "db/storageblock.h"

#include <sys/mman.h>

#include <new>

namespace tabrix::db {

void* allocateStorage(std::size_t bytes, bool huge) {
    void* block = nullptr;
    if (huge) {
        const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
        block = std::aligned_alloc(kHugePageBytes, rounded);
        if (block != nullptr) {
            // Only advice: a kernel without huge pages keeps to small ones.
            madvise(block, rounded, MADV_HUGEPAGE);
        }
    } else {
        block = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace tabrix::db
