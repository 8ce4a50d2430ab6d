#pragma once
// Random point tables for a mode: rows (t/T, U) from time 0 on, times ascending within the
// entered part of the period (testing/symmetries.h), values within the entry limits. What the
// tests want differently is a Shape: where the times fall (anywhere, with close neighbours down
// to one unit in the last place, or on a grid), whether a time may carry a jump of two or three
// rows, the scale of the values and the special values mixed in, and how the table ends (as
// drawn, as the check accepts it, or with a completed period that is continuous everywhere).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "testing/symmetries.h"
#include "testing/tables.h"

namespace random_tables {

enum class Ending {
    as_drawn,    // where the rows end: rows dropped for room may cut the table short
    accepted,    // a row at the end of the entered part, with row 0's value where the whole
                 // period is entered: the check accepts the table
    continuous,  // accepted, no jumps, and the completed period continuous also where the
                 // symmetry joins the copies of the entered part
};

struct Shape {
    // Times: with grid > 0 the multiples of L / grid, each inner one taken with chance grid_share
    // while there is room; else 0 ... most_anchors times anywhere in (0, L).
    int grid = 0;
    double grid_share = 0;
    int most_anchors = 5;
    // After an anchor, with these chances: a close neighbour 10^-3 down to
    // 10^-(3 + neighbour_decades) of L later, or one to three units in the last place later.
    double neighbour_share = 0;
    Extended neighbour_decades = 12;
    double ulp_share = 0;
    // A subnormal time right after 0, a time one unit in the last place below L, and (with
    // Ending::as_drawn) a table that stops before L.
    double subnormal_time_share = 0;
    double below_end_share = 0;
    double short_end_share = 0;
    // A time carries one row (60 %), a jump of two (33 %) or three rows (7 %); without jumps, one.
    bool jumps = true;
    // Values: one scale per table from scales, values (2u - 1) scale, u uniform in [0, 1); mixed
    // in with these chances: exact zeros, subnormal values, the limits of the entry fields.
    std::vector<Extended> scales{1.0L};
    double zero_share = 0;
    double subnormal_value_share = 0;
    double limit_share = 0;
    Ending ending = Ending::accepted;
};

// At most point_count rows.
inline Rows random_table(int mode, std::mt19937_64& rng, const Shape& shape) {
    using symmetries::Parity;
    const Extended L = symmetries::entered_part(mode);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto chance = [&](double share) { return share > 0 && unit(rng) < share; };
    const auto extended_unit = [&rng] { return static_cast<Extended>(rng() >> 1) * 0x1p-63L; };
    constexpr Extended tiniest = std::numeric_limits<Extended>::denorm_min();
    constexpr auto room = static_cast<std::size_t>(point_count);

    std::vector<Extended> times{0.0L};
    if (shape.grid > 0) {
        for (int k = 1; k < shape.grid; ++k)
            if (times.size() + 1 < room && chance(shape.grid_share)) times.push_back(L * k / shape.grid);
    } else {
        for (int i = static_cast<int>(rng() % static_cast<std::uint64_t>(shape.most_anchors + 1)); i > 0; --i) {
            const Extended t = extended_unit() * L;
            times.push_back(t);
            const double r = unit(rng);
            if (r < shape.neighbour_share) {
                times.push_back(t + L * std::pow(10.0L, -3.0L - shape.neighbour_decades * extended_unit()));
            } else if (r < shape.neighbour_share + shape.ulp_share) {
                Extended next = t;
                for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) next = std::nextafter(next, L);
                times.push_back(next);
            }
        }
    }
    if (chance(shape.subnormal_time_share)) times.push_back(tiniest * static_cast<Extended>(1 + rng() % 1000));
    if (chance(shape.below_end_share)) times.push_back(std::nextafter(L, 0.0L));
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    while (times.back() >= L) times.pop_back();
    const bool short_end = shape.ending == Ending::as_drawn && times.size() > 1 && chance(shape.short_end_share);
    if (!short_end) times.push_back(L);

    const Extended scale = shape.scales[rng() % shape.scales.size()];
    const auto value = [&]() -> Extended {
        const double r = unit(rng);
        if (r < shape.zero_share) return 0.0L;
        if (r < shape.zero_share + shape.subnormal_value_share)
            return (rng() % 2 ? 1 : -1) * tiniest * static_cast<Extended>(1 + rng() % 100);
        if (r < shape.zero_share + shape.subnormal_value_share + shape.limit_share)
            return rng() % 2 ? U_upper_limit : U_lower_limit;
        return (2 * extended_unit() - 1) * scale;
    };
    const bool jumps = shape.jumps && shape.ending != Ending::continuous;
    Rows rows;
    for (const Extended t : times) {
        const double r = jumps ? unit(rng) : 0.0;
        const int count = r < 0.6 ? 1 : r < 0.93 ? 2 : 3;
        for (int k = 0; k < count && rows.size() < room; ++k) rows.push_back({t, value()});
    }
    if (shape.ending == Ending::as_drawn) return rows;

    rows.back().first = L;  // cut short for room: the last row ends the part
    const symmetries::Symmetry s = symmetries::of_mode(mode);
    Extended& first = rows.front().second;
    Extended& last = rows.back().second;
    if (s.function == Parity::none && s.half_period == Parity::none) last = first;  // the whole period
    if (shape.ending != Ending::continuous) return rows;
    // Where the period wraps: an odd function passes through 0 there; a half-period symmetry alone
    // follows the entered half with its own start, negated when odd.
    if (s.function == Parity::odd) first = 0;
    if (s.function == Parity::none) last = s.half_period == Parity::odd ? -first : first;
    // At the end of the entered part a function symmetry mirrors it, with the sign of the function
    // (and of the half-period symmetry, for a quarter): a mirror with a sign change passes through 0.
    const int mirror =
        symmetries::sign_of(s.function) * (s.half_period == Parity::none ? 1 : symmetries::sign_of(s.half_period));
    if (s.function != Parity::none && mirror < 0) last = 0;
    return rows;
}

// ---- shapes that several tests use --------------------------------------------------------------

// The whole input space of the computation, whether the check would accept the table or not:
// anchors anywhere in (0, L), some followed by a close neighbour (10^-3 down to 10^-19 of L, or
// one to three units in the last place), now and then a subnormal time right after 0 or a time a
// hair below L, jumps of two and three rows. Values share one scale per table, from subnormal to
// the entry limit 1e10, with exact zeros, subnormal values and the limits themselves mixed in.
// Rows dropped for room may cut the table short: it then ends where it ends.
inline Shape whole_input_space() {
    Shape s;
    s.neighbour_share = 0.35;
    s.neighbour_decades = 16;
    s.ulp_share = 0.25;
    s.subnormal_time_share = 0.2;
    s.below_end_share = 0.15;
    s.scales = {1.0L, 10.0L, 1e10L, 1e-3L, 1e-12L, 1e-300L, 1e-4940L};
    s.zero_share = 0.05;
    s.subnormal_value_share = 0.05;
    s.limit_share = 0.03;
    s.ending = Ending::as_drawn;
    return s;
}

// Tables the check accepts, with pieces no narrower than 1e-15 of L (what the slope form of the
// reference integrates to high order): anchors anywhere, some followed by a close neighbour
// 10^-3 down to 10^-15 of L away, jumps of two and three rows, values of one scale per table from
// 1e-3 up to the entry limit 1e10 with exact zeros mixed in.
inline Shape accepted_tables() {
    Shape s;
    s.neighbour_share = 0.4;
    s.neighbour_decades = 12;
    s.scales = {1.0L, 10.0L, 1e10L, 1e-3L};
    s.zero_share = 0.08;
    return s;
}

// Tables whose completed period is continuous, the rows on a grid of L / grid (each inner point
// taken with chance 1/5), values in [-2, 2].
inline Shape continuous_on_grid(int grid) {
    Shape s;
    s.grid = grid;
    s.grid_share = 0.2;
    s.scales = {2.0L};
    s.ending = Ending::continuous;
    return s;
}

}  // namespace random_tables
