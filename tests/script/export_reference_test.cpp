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
#include "testing/random_tables.h"
#include "testing/reference.h"
#include "testing/tables.h"

namespace {

constexpr std::size_t order = 2000;

// Random tables the check accepts, with pieces no narrower than 1e-15 of the entered part
// (testing/random_tables.h): the reference's slope form divides by the width. The narrowest
// pieces, one unit in the last place or subnormal, are the core's reference test's.
class ExportReference : public ::testing::TestWithParam<int> {};

TEST_P(ExportReference, RandomTablesToOrder2000) {
    const int mode = GetParam();
    std::mt19937_64 rng(4711 + static_cast<std::uint64_t>(mode));
    const symmetries::Symmetry symmetry = symmetries::of_mode(mode);
    for (int round = 0; round < 2; ++round) {
        const Rows rows = random_tables::random_table(mode, rng, random_tables::accepted_tables());
        SCOPED_TRACE("mode " + std::to_string(mode) + ", table " + std::to_string(round));
        const CalcState state = table(mode, rows);
        CoefficientStore store;
        compute_coefficients(state, store);
        TempFolder folder;
        const ExportOutcome outcome = export_coefficient_table(folder / "t.csv", state, store, int{order}, '.');
        ASSERT_EQ(outcome.end, ExportEnd::Written);
        const auto exported = table_rows(read_bytes(folder / "t.csv"), ';', '.');
        ASSERT_EQ(exported.size(), order + 1);

        // 2 * integral over the period of U cos / sin (2 pi n t) from the slope of each piece: the
        // pieces here are never narrower than 1e-15 of the period, so the cancellation of the
        // slope form costs far fewer than the 49 spare bits.
        const reference::Coefficients period =
            reference::period_reference(mode, reference::pieces_of(rows), int{order}, reference::Rule::closed_form);
        std::vector<long double> a(order + 1), b(order + 1);  // b[0] stays 0
        long double largest = 0;
        for (std::size_t n = 0; n <= order; ++n) {
            a[n] = static_cast<long double>(period.a[n]);
            b[n] = static_cast<long double>(period.b[n]);
            largest = std::max({largest, std::fabs(a[n]), std::fabs(b[n])});
        }
        // A running sum below 1e-12 is zeroed as noise after each piece: such a coefficient reads 0.
        const long double noise = 1e-12L * symmetries::copies(symmetry);
        long double worst = 0;
        int forbidden_not_zero = 0;
        for (std::size_t n = 0; n <= order; ++n) {
            const auto& row = exported[n];
            ASSERT_EQ(row.size(), 9u);
            ASSERT_EQ(row[0], static_cast<long double>(n));
            const bool a_kept = symmetries::keeps_a(symmetry, static_cast<int>(n));
            const bool b_kept = symmetries::keeps_b(symmetry, static_cast<int>(n));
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
