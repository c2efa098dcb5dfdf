#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rb {

// Stores that bypass the caches, for output far larger than they are: the lines are not read in before
// they are written (a plain store reads every line of the output first), and the output does not push the
// input out. Where the CPU has none, they are plain stores. A thread that wrote with them calls
// stream::fence() before another thread may read what it wrote.
namespace stream {

inline void store(std::uint32_t* to, std::uint32_t value) {
#if defined(__SSE2__)
    _mm_stream_si32(reinterpret_cast<int*>(to), static_cast<int>(value));
#else
    *to = value;
#endif
}

// Copies `words` 32-bit words (floats or indices) from `from` to `to`.
inline void copy(void* to, const void* from, std::size_t words) {
#if defined(__SSE2__)
    auto* out = static_cast<std::uint32_t*>(to);
    const auto* in = static_cast<const std::uint32_t*>(from);
    // Words one by one up to a 16-byte boundary of the output, then 16 bytes at a time.
    while (words > 0 && (reinterpret_cast<std::uintptr_t>(out) & 15u) != 0) {
        std::uint32_t w;
        std::memcpy(&w, in, sizeof w);
        store(out, w);
        ++out;
        ++in;
        --words;
    }
    for (; words >= 4; words -= 4, out += 4, in += 4) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(out),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
    }
    for (; words > 0; --words, ++out, ++in) {
        std::uint32_t w;
        std::memcpy(&w, in, sizeof w);
        store(out, w);
    }
#else
    std::memcpy(to, from, words * sizeof(std::uint32_t));
#endif
}

inline void fence() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace stream

}  // namespace rb
