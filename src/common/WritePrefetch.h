#pragma once

#include <cstddef>
#include <cstdint>

// A load that fills a large array one element after the other (a model file's surfaces or
// keys) writes faster than the processor's own prefetching brings in the lines it writes to,
// and then waits on memory at every element. Asking for the line a few kilobytes ahead of the
// element being made, with the intent to write, keeps the stream going.
constexpr std::size_t kWritePrefetchBytes = 4096;

// Only a hint: the address is computed as a number, since it may lie past the array, where
// nothing is written and a prefetch cannot fault. `bytes` is the size of one element; each of
// its lines is asked for.
inline void prefetchForWrite([[maybe_unused]] const void *element, [[maybe_unused]] std::size_t bytes = 1)
{
#if defined(__GNUC__) || defined(__clang__)
    const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(element) + kWritePrefetchBytes;
    for (std::size_t line = 0; line < bytes; line += 64)
        __builtin_prefetch(reinterpret_cast<const void *>(ahead + line), 1);
#endif
}
