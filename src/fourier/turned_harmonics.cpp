#include "fourier/turned_harmonics.h"

#include <math.h>  // sincosl

#include <bit>

namespace {

// x rounded to the nearest whole number by the 64-bit significand itself, for |x| far below 2^62
// (nearbyintl would save and restore the floating-point environment, at a hundred times the cost).
Extended whole(Extended x) {
    constexpr Extended shift = 0x1.8p63L;
    return (x + shift) - shift;
}

// sin and cos of 2 pi x for |x| < 1 turn: x is brought into the nearest quarter turn first, so that
// sincosl gets an angle of at most pi/4 and needs no reduction of its own. The quarter (-4 ... 4)
// is told apart by comparisons: its conversion to an integer would switch the x87 rounding mode
// twice and read the integer back through memory, which after sincosl stalled for about a tenth
// of a microsecond a call, depending on where the code happened to lie. A NaN falls to the first
// case, as its conversion did.
void sin_cos_of_turns(Extended x, Extended& s, Extended& c) {
    const Extended quarters = whole(4 * x);  // x - quarters/4 in [-1/8, 1/8], exactly
    Extended s0 = 0, c0 = 1;
    sincosl(2 * pi_ext * (x - quarters / 4), &s0, &c0);
    const Extended quarter = quarters < 0 ? quarters + 4 : quarters;  // 0 ... 4, whole
    if (quarter == 1) {
        s = c0, c = -s0;
    } else if (quarter == 2) {
        s = -s0, c = -c0;
    } else if (quarter == 3) {
        s = -c0, c = s0;
    } else {
        s = s0, c = c0;
    }
}

// r = r_high + r_low with r_high a multiple of 2^-40: n r_high (n below 2^23) is then exact, so
// its whole turns drop out without a rounding, and |r_low| <= 2^-41.
struct SplitTurns {
    Extended high, low;
};

SplitTurns split_turns(Extended r) {
    constexpr Extended to_2_pow_minus_40 = 0x1.8p23L;
    const Extended high = (r + to_2_pow_minus_40) - to_2_pow_minus_40;
    return {high, r - high};
}

// The values of harmonic n of r = high + low from sincosl, formed afresh (before any snapping to
// a quarter turn).
void harmonic_values(int n, SplitTurns r, Extended& s, Extended& c) {
    const auto N = static_cast<Extended>(n);
    const Extended high = N * r.high;  // exact
    sin_cos_of_turns((high - whole(high)) + N * r.low, s, c);
}

}  // namespace

QuarterTurns::QuarterTurns(Extended r) {
    // 4 n r is a whole number only for the multiples of the denominator of 4 r. A multiple of
    // 2^-62 (the only kind that can have a small denominator) is odd 2^(z - 62), z its trailing
    // zero bits, so n must be a multiple of 2^(60 - z), and 4 n r is then (n / 2^(60 - z)) odd,
    // its quarter of a turn counted in whole numbers; anything finer never meets a quarter turn
    // within a million harmonics.
    const Extended scaled = r * 0x1p62L;  // exact, |scaled| <= 2^61
    if (scaled == 0) {
        step_ = 1, odd_ = 0;
    } else if (scaled == whole(scaled)) {
        // Converted as its leading 53 bits and the rest, both whole and exact as doubles: a
        // direct conversion would switch the x87 rounding mode twice, and stall behind it.
        const auto high = static_cast<double>(scaled);
        const auto m = static_cast<std::int64_t>(high) + static_cast<std::int64_t>(static_cast<double>(scaled - high));
        const int z = std::countr_zero(static_cast<std::uint64_t>(m));
        odd_ = m >> z;
        if (z >= 60) {
            step_ = 1, odd_ *= std::int64_t{1} << (z - 60);
        } else if (60 - z < 30) {
            step_ = 1 << (60 - z), shift_ = 60 - z;
        } else {
            step_ = 0;
        }
    } else {
        step_ = 0;
    }
}

FirstHarmonic::FirstHarmonic(Extended turns) : quarters(turns - whole(turns)) {
    harmonic_values(1, split_turns(turns - whole(turns)), s, c);
    if (quarters.at(1)) quarters.exact_values(1, s, c);
}

TurnedHarmonics::TurnedHarmonics(Extended turns) : r_(turns - whole(turns)), quarters_(r_) {  // |r| <= 1/2, exactly
    const SplitTurns split = split_turns(r_);
    r_high_ = split.high, r_low_ = split.low;
    anchor(1);
    s1_ = s_, c1_ = c_;
}

void TurnedHarmonics::start_at(int first) {
    if (first != 1) anchor(first);
    at_ = first;
}

void TurnedHarmonics::step_to(int n) {
    if ((n & 127) == 1) {
        anchor(n);
    } else {
        turn(s_, c_, s1_, c1_);
        exact_at_quarter_turns(n);
    }
    at_ = n;
}

void TurnedHarmonics::anchor(int n) {
    harmonic_values(n, {r_high_, r_low_}, s_, c_);
    exact_at_quarter_turns(n);
}
