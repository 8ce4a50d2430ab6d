// The exported table to order 2000 of random tables in every mode, read back from the file,
// against the Fourier integrals of the whole period in 113-bit arithmetic (the period completed by
// the test's own reading of each symmetry, testing/reference.h): within 1e-13 of the largest
// coefficient, and every coefficient the symmetry forbids exactly 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>

#include "fourier/coefficient_export.h"
#include "result_stories.h"
#include "testing/files.h"
#include "testing/reference.h"
#include "testing/tables.h"

namespace {

constexpr std::size_t order = 2000;

// 2 * integral over the period of U cos / sin (2 pi n t), n >= 1, straight from the slope of each
// piece: the pieces here are never narrower than 1e-15 of the period, so the cancellation of the
// slope form costs far fewer than the 49 spare bits.
void period_integrals(const std::vector<reference::Piece>& pieces, int n, Quad& a, Quad& b) {
    const Quad w = 2 * reference::quad_pi() * n;
    a = 0;
    b = 0;
    for (const reference::Piece& p : pieces) {
        const Quad m = (p.u1 - p.u0) / (p.t1 - p.t0);
        const Quad s0 = sinq(w * p.t0), s1 = sinq(w * p.t1), c0 = cosq(w * p.t0), c1 = cosq(w * p.t1);
        a += 2 * ((p.u1 * s1 - p.u0 * s0) / w + m * (c1 - c0) / (w * w));
        b += 2 * ((p.u0 * c0 - p.u1 * c1) / w + m * (s1 - s0) / (w * w));
    }
}

// Times from 0 to the mode's limit L: anchors anywhere, some followed by a close neighbour 1e-3
// down to 1e-15 of L away (the reference's slope form divides by the width: the narrowest pieces,
// one unit in the last place or subnormal, are the core's reference test's), each time with one
// row, a jump of two or now and then three rows. Values of one scale per table (1e-3 up to the
// entry limit 1e10) with exact zeros mixed in; the last value equals the first where the mode
// enters the whole period.
Rows random_rows(int mode, std::mt19937_64& rng) {
    const Extended L = t_limit_of(mode);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto extended_unit = [&rng] { return static_cast<Extended>(rng() >> 1) * 0x1p-63L; };
    std::vector<Extended> times{0.0L};
    for (int i = static_cast<int>(rng() % 6); i > 0; --i) {
        const Extended t = extended_unit() * L;
        times.push_back(t);
        if (unit(rng) < 0.4) times.push_back(t + L * std::pow(10.0L, -3.0L - 12.0L * extended_unit()));
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    while (times.back() >= L) times.pop_back();
    times.push_back(L);

    const Extended scales[] = {1.0L, 10.0L, 1e10L, 1e-3L};
    const Extended scale = scales[rng() % std::size(scales)];
    const auto value = [&]() -> Extended { return unit(rng) < 0.08 ? 0.0L : (2 * extended_unit() - 1) * scale; };
    Rows rows;
    for (const Extended t : times) {
        const double r = unit(rng);
        const int count = r < 0.6 ? 1 : r < 0.93 ? 2 : 3;
        for (int k = 0; k < count && rows.size() < static_cast<std::size_t>(point_count); ++k)
            rows.push_back({t, value()});
    }
    if (rows.back().first != L) rows.back().first = L;  // cut short for room: the last row ends the part
    if (mode_info(mode).end_value_is_start) rows.back().second = rows.front().second;
    return rows;
}

class ExportReference : public ::testing::TestWithParam<int> {};

TEST_P(ExportReference, RandomTablesToOrder2000) {
    const int mode = GetParam();
    std::mt19937_64 rng(4711 + static_cast<std::uint64_t>(mode));
    const reference::Symmetry symmetry = reference::symmetry(mode);
    for (int round = 0; round < 2; ++round) {
        const Rows rows = random_rows(mode, rng);
        SCOPED_TRACE("mode " + std::to_string(mode) + ", table " + std::to_string(round));
        const CalcState state = table(mode, rows);
        CoefficientStore store;
        compute_coefficients(state, store);
        TempFolder folder;
        const ExportOutcome outcome = export_coefficient_table(folder / "t.csv", state, store, int{order}, '.');
        ASSERT_EQ(outcome.end, ExportEnd::Written);
        const auto exported = table_rows(read_bytes(folder / "t.csv"), ';', '.');
        ASSERT_EQ(exported.size(), order + 1);

        std::vector<Extended> t, U;
        for (const auto& [time, value] : rows) {
            t.push_back(time);
            U.push_back(value);
        }
        const std::vector<reference::Piece> period = reference::whole_period(mode, reference::pieces_of(t, U));
        std::vector<long double> a(order + 1), b(order + 1);  // b[0] stays 0
        Quad mean = 0;
        for (const reference::Piece& p : period) mean += (p.t1 - p.t0) * (p.u0 + p.u1) / 2;
        a[0] = static_cast<long double>(mean);
        long double largest = std::fabs(a[0]);
        for (std::size_t n = 1; n <= order; ++n) {
            Quad an, bn;
            period_integrals(period, static_cast<int>(n), an, bn);
            a[n] = static_cast<long double>(an);
            b[n] = static_cast<long double>(bn);
            largest = std::max({largest, std::fabs(a[n]), std::fabs(b[n])});
        }
        // A running sum below 1e-12 is zeroed as noise after each piece: such a coefficient reads 0.
        const long double noise = 1e-12L * symmetry.copies;
        long double worst = 0;
        int forbidden_not_zero = 0;
        for (std::size_t n = 0; n <= order; ++n) {
            const auto& row = exported[n];
            ASSERT_EQ(row.size(), 9u);
            ASSERT_EQ(row[0], static_cast<long double>(n));
            const bool even = n % 2 == 0;
            const bool a_kept = even ? symmetry.a_even : symmetry.a_odd;
            const bool b_kept = n > 0 && (even ? symmetry.b_even : symmetry.b_odd);
            for (const auto& [got, kept, want] : {std::tuple{row[1], a_kept, a[n]}, std::tuple{row[2], b_kept, b[n]}}) {
                if (!kept) {
                    forbidden_not_zero += got != 0;
                    continue;
                }
                if (got == 0 && std::fabs(want) < noise) continue;
                worst = std::max(worst, std::fabs(got - want));
            }
        }
        EXPECT_EQ(forbidden_not_zero, 0);
        EXPECT_LE(worst, 1e-13L * largest) << "worst error / largest coefficient " << worst / largest;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ExportReference, ::testing::Range(0, mode_count));

}  // namespace
