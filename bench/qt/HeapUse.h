#pragma once

#include <malloc.h>

#include <cstddef>

namespace veltrano::bench {

// Bytes allocated from the heap and not yet freed, small blocks and mapped ones alike.
inline std::size_t HeapInUse() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace veltrano::bench
