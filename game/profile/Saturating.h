#pragma once
// Counter arithmetic that stops at the type's limits instead of overflowing. Progress counters (the
// balance, kills, sessions, levels) are raised with these, so a counter near its maximum stays there
// rather than wrapping to a negative value that a clamping setter would then turn into 0.

#include <cstdint>
#include <limits>
#include <type_traits>

namespace Profile {

template <class T>
requires std::is_integral_v<T> && std::is_signed_v<T>
constexpr T SaturatingAdd(T a, T b) {
    T result;
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
requires std::is_integral_v<T> && std::is_signed_v<T>
constexpr T SaturatingSubtract(T a, T b) {
    T result;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace Profile
