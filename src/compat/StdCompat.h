#pragma once

// What the C++20 library of every toolchain the game builds with has, where one (the web build's libc++ 13)
// lacks it: <coroutine> (it has only <experimental/coroutine>), std::bit_cast, and floating-point to_chars.
// Include this instead of <bit> or <coroutine>; use fixedText for a float's shortest fixed notation.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) To
    bit_cast(const From& from)
noexcept {
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}
}  // namespace std
#endif

namespace rb {

// The shortest fixed notation that reads back as `value` ("0.1", "12", "-3.25"); "0" for what has none.
inline std::string fixedText(float value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
#else
    char buffer[64];
    for (int digits = 0; digits <= 45; ++digits) {
        const int n = std::snprintf(buffer, sizeof buffer, "%.*f", digits, static_cast<double>(value));
        if (n <= 0 || n >= static_cast<int>(sizeof buffer)) return "0";
        if (std::strtof(buffer, nullptr) == value) return std::string(buffer, static_cast<std::size_t>(n));
    }
    return "0";
#endif
}

}  // namespace rb
