// a0 and the window's harmonics n = 1 ... 20 of one straight piece after the other, each piece
// integrated about its midpoint (fourier/piece_integrals.h) at all 20 harmonics at once.
//
// The loop over n is x87 code, and its 80-bit loads and stores (fldt, fstpt) cost it more than its
// arithmetic. So the half-width's and centre's values are turned on inside the loop and never
// stored, each running sum is zeroed as it is stored, and what the loop only reads (the piece's
// mean, half rise, h and 1/h, the first harmonics of both angles, the factors of n) it reads as
// splits of two doubles, afresh at every step, wherever the splits give the very same 80-bit
// numbers; elsewhere it reads the 80-bit numbers themselves. The arithmetic is the same either
// way, operation for operation, so the sums are the same bit for bit.
#include <bit>
#include <cmath>
#include <cstdint>

#include "fourier/coefficients.h"
#include "fourier/piece_integrals.h"
#include "fourier/turned_harmonics.h"

namespace {

// 2 / (n pi) and 1 / n: the divisions of the loop over n, made once. As splits, all exact (none
// is anywhere near the ends of double's range).
struct Factors {
    std::array<Split, harmonic_count + 1> two_over_n_pi, inverse;
};

const Factors& factors() {
    static const Factors made = [] {
        Factors f;
        for (int n = 1; n <= harmonic_count; ++n) {
            f.two_over_n_pi[static_cast<std::size_t>(n)] = Split(2 / (static_cast<Extended>(n) * pi_ext));
            f.inverse[static_cast<std::size_t>(n)] = Split(1 / static_cast<Extended>(n));
        }
        return f;
    }();
    return made;
}

// The smallest double above zero_threshold (which is no double): a sum at least that large is
// kept without a comparison with the 80-bit threshold.
constexpr double above_zero_threshold = [] {
    constexpr auto d = static_cast<double>(zero_threshold);
    return d > zero_threshold ? d : std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) + 1);
}();
static_assert(above_zero_threshold > zero_threshold);

// What the loop over n reads of one piece, as 80-bit numbers (Value = Extended) or as splits.
template <class Value>
struct PieceValues {
    Value mean, half_rise, h, inv_h;
    Value half_s, half_c, centre_s, centre_c;       // harmonic 1 of the half-width and of the centre
    double above_threshold = above_zero_threshold;  // read with them: as a double, not as an 80-bit constant
};

// Sets s to the split of x; true where it gives x back bit for bit.
bool split_exactly(Extended x, Split& s) {
    s = Split(x);
    return s.gives_back(x);
}

Extended value(Extended x) { return x; }
Extended value(const Split& x) { return x.value(); }

// Tells the compiler that `values` may have changed in memory: what is formed of them after this
// is formed afresh from them, rather than kept from before in an 80-bit spill slot (where GCC would
// otherwise keep the sums of the splits, to be read at the cost of the 80-bit numbers after all).
template <class T>
void read_afresh(T& values) {
    asm volatile("" : "+m"(values));
}

// sum, or 0 where |sum| < zero_threshold (strictly): the running sums below it are noise of
// sin(n pi) and the like, zeroed after every piece, so later pieces add to an exact 0.
Extended zeroed(Extended sum, double above_threshold) {
    const Extended size = std::fabs(sum);
    return size < above_threshold && size < zero_threshold ? 0 : sum;
}

// Harmonics 1 ... 20 of the piece, added to a and b and zeroed.
template <class Value>
void add_harmonics(std::span<Extended> a, std::span<Extended> b, PieceValues<Value>& v,
                   const QuarterTurns& half_quarters, const QuarterTurns& centre_quarters) {
    const Factors& f = factors();
    Extended hs = value(v.half_s), hc = value(v.half_c), cs = value(v.centre_s), cc = value(v.centre_c);
    for (int n = 1; n <= harmonic_count; ++n) {
        read_afresh(v);
        const auto k = static_cast<std::size_t>(n);
        if (n > 1) {
            TurnedHarmonics::turn(hs, hc, value(v.half_s), value(v.half_c));
            TurnedHarmonics::turn(cs, cc, value(v.centre_s), value(v.centre_c));
            if (half_quarters.at(n)) half_quarters.exact_values(n, hs, hc);
            if (centre_quarters.at(n)) centre_quarters.exact_values(n, cs, cc);
        }
        const Extended x = static_cast<Extended>(n) * value(v.h);
        const Extended G =
            std::fabs(x) < series_limit ? rise_weight_series(x) : (hs - x * hc) * value(v.inv_h) * f.inverse[k].value();
        a[k] = zeroed(a[k] + f.two_over_n_pi[k].value() * (value(v.mean) * cc * hs - value(v.half_rise) * cs * G),
                      v.above_threshold);
        read_afresh(v);  // or the mean and half rise would wait in spill slots for b
        b[k] = zeroed(b[k] + f.two_over_n_pi[k].value() * (value(v.mean) * cs * hs + value(v.half_rise) * cc * G),
                      v.above_threshold);
    }
}

}  // namespace

void add_window_piece(std::span<Extended> a, std::span<Extended> b, Extended t_p, Extended t_q, Extended U_p,
                      Extended U_q) {
    const Extended mean = (U_p + U_q) / 2, half_rise = (U_q - U_p) / 2;
    const Extended width = t_q - t_p;
    const Extended h = pi_ext * width;
    const FirstHarmonic half(width / 2), centre((t_p + t_q) / 2);
    // 1/h is needed only where n h reaches the series limit; for narrower pieces (whose 1/h might
    // not even exist) the series serves every n.
    const bool direct_somewhere = std::fabs(h) * harmonic_count >= series_limit;
    const Extended inv_h = direct_somewhere ? 1 / h : 0;

    a[0] = zeroed(a[0] + width * mean, above_zero_threshold);
    PieceValues<Split> split;
    const bool splits_exact = split_exactly(mean, split.mean) && split_exactly(half_rise, split.half_rise) &&
                              split_exactly(h, split.h) && split_exactly(inv_h, split.inv_h) &&
                              split_exactly(half.s, split.half_s) && split_exactly(half.c, split.half_c) &&
                              split_exactly(centre.s, split.centre_s) && split_exactly(centre.c, split.centre_c);
    if (splits_exact) {
        add_harmonics(a, b, split, half.quarters, centre.quarters);
    } else {
        PieceValues<Extended> exact{mean, half_rise, h, inv_h, half.s, half.c, centre.s, centre.c};
        add_harmonics(a, b, exact, half.quarters, centre.quarters);
    }
}
