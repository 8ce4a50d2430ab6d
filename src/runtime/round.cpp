#include "runtime/round.h"

#include <cmath>

#include "runtime/fp_error.h"

Extended round_even(Extended x) noexcept {
    // From 2^63 on every Extended is an integer already (64-bit significand); so are inf and NaN
    // left as they are.
    if (!(std::fabs(x) < 0x1p63L)) return x;
    const Extended below = std::floor(x);
    const Extended rest = x - below;  // exact: both lie in the same binade range of x
    if (rest > 0.5L) return below + 1;
    if (rest < 0.5L) return below;
    // A tie: the even one of below and below + 1.
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

std::int64_t Round(Extended x) {
    if (!std::isfinite(x)) throw FloatError(FloatErrorKind::Overflow);
    const Extended r = round_even(x);
    // int64 holds -2^63 ... 2^63 - 1.
    if (r < -0x1p63L || r >= 0x1p63L) throw FloatError(FloatErrorKind::Overflow);
    return static_cast<std::int64_t>(r);
}
