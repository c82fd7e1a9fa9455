#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace tabrix::db {

// Memory for the stores of a row set. A large row set fills tens of thousands of pages; asked
// for as huge pages, its blocks fault in a few hundred instead, which on a virtual machine is
// much of the time spent storing a million rows.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

struct StorageFree {
    void operator()(void* block) const noexcept { std::free(block); }
};
template <typename T>
using StorageBlock = std::unique_ptr<T[], StorageFree>;

// Uninitialised memory for at least `bytes` bytes; with `huge`, rounded up to and aligned on
// huge pages, which the kernel is asked to use.
void* allocateStorage(std::size_t bytes, bool huge);

template <typename T>
StorageBlock<T> makeStorage(std::size_t count, bool huge) {
    return StorageBlock<T>(static_cast<T*>(allocateStorage(count * sizeof(T), huge)));
}

}  // namespace tabrix::db
