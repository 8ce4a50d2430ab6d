// Whole point tables, as the entry fields can leave them, through the check, the completion of the
// period, the graph's scale, the computation and both listings: no crash, no undefined behaviour,
// and the results keep their promises. Times and values are drawn as whole Extended numbers,
// subnormals included, and every accepted table's coefficients must lie within 1e-15 of its
// largest |U| of an independent reference (testing/reference.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "fourier/coefficients.h"
#include "fourier/derived.h"
#include "fourier/listing.h"
#include "signal/check.h"
#include "signal/curve.h"
#include "signal/scale.h"
#include "testing/reference.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_table: %s\n", what);
    std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t byte() { return size ? (--size, *data++) : 0; }
    // Ten bytes as the fields of an Extended (sign, 15-bit exponent, 63-bit fraction), put
    // together as a canonical number: the integer bit follows from the exponent, exponent 0 gives
    // a subnormal, the largest exponent an infinity or a NaN (which the callers map away).
    Extended real() {
        std::uint64_t fraction = 0;
        for (int k = 0; k < 8; ++k) fraction = fraction << 8 | byte();
        fraction &= 0x7FFFFFFFFFFFFFFFull;
        const unsigned exp_sign = static_cast<unsigned>(byte()) << 8 | byte();
        const int exponent = static_cast<int>(exp_sign & 0x7FFF);
        const bool negative = (exp_sign & 0x8000) != 0;
        Extended v;
        if (exponent == 0x7FFF) {
            v = fraction ? std::numeric_limits<Extended>::quiet_NaN() : std::numeric_limits<Extended>::infinity();
        } else if (exponent == 0) {
            v = std::ldexp(static_cast<Extended>(fraction), -16382 - 63);
        } else {
            v = std::ldexp(static_cast<Extended>(fraction | 0x8000000000000000ull), exponent - 16383 - 63);
        }
        return negative ? -v : v;
    }
};

// Every coefficient within 1e-15 of the largest |U| of the reference.
void check_accuracy(const CalcState& state, const CoefficientStore& store) {
    std::vector<Extended> t, U;
    long double scale = 0;
    for (int i = 0; i <= state.last_point; ++i) {
        t.push_back(state.t_T[i]);
        U.push_back(state.U_t[i]);
        scale = std::max(scale, std::fabs(state.U_t[i]));
    }
    bool near_threshold = false;
    const reference::Coefficients ref =
        reference::entered_reference(state.symm_mode, reference::pieces_of(t, U), &near_threshold);
    if (near_threshold) return;  // a running sum at the zeroing threshold: either side may zero it
    const long double tol = 1e-15L * scale;
    for (int n = 0; n <= harmonic_count; ++n) {
        if (!(std::fabs(store.a_cos[n] - static_cast<long double>(ref.a[n])) <= tol))
            fail("a cosine term off the reference");
        if (!(std::fabs(store.b_sin[n] - static_cast<long double>(ref.b[n])) <= tol))
            fail("a sine term off the reference");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    CalcState state;
    state.change_mode(in.byte() % mode_count);
    const Extended limit = state.t_limit();
    for (int i = 0; i < point_count; ++i) {
        const std::uint8_t how = in.byte();
        if (i > 0) {
            // Mostly ascending steps of whole eighths of the limit (jumps, repeats and the end point
            // are likely, so many tables pass the check), now and then a step of a drawn width
            // (down to subnormal), else any Extended folded into the range.
            const Extended previous = state.t_T[i - 1];
            Extended t;
            if (how & 0x80) {
                t = std::min(limit, previous + limit * ((how & 0x0F) % 5) / 8);
            } else if (how & 0x20) {
                t = std::min(limit, previous + std::fabs(std::fmod(in.real(), limit)));
            } else {
                t = std::fabs(std::fmod(in.real(), limit));
            }
            if (!(t >= 0 && t <= limit)) t = 0;
            state.store_time(i, t);
        }
        Extended u = (how & 0x40) ? Extended((how & 0x3F) % 11) - 5 : std::fmod(in.real(), U_upper_limit);
        if (!(u >= U_lower_limit && u <= U_upper_limit)) u = 0;
        state.store_value(i, u);
    }

    const CheckOutcome outcome = check_point_set(state);
    if (state.t_T[0] != 0) fail("row 0 left time 0");
    if (!outcome.accepted()) return 0;

    for (const LinePiece& p : curve_pieces(state))
        if (p.x1 < 240 || p.x1 > 525 || p.x2 < 240 || p.x2 > 525) fail("a piece outside the time axis");
    const GraphScale scale = compute_scale(state);
    if (!(scale.U_max > scale.U_min)) fail("a scale without height");
    for (int i = 0; i < point_count; ++i) {
        const Extended height = height_exact(scale, state.U_t[i]);
        if (!(height >= -1e-9L && height <= 276 + 1e-9L)) fail("a value outside the scale");
    }

    CoefficientStore store;
    compute_coefficients(state, store);
    check_accuracy(state, store);
    for (int n = 0; n <= harmonic_count; ++n)
        if (!std::isfinite(store.a_cos[n]) || !std::isfinite(store.b_sin[n])) fail("a coefficient not finite");
    // What the mode forbids is exactly 0.
    const ModeInfo& mode = mode_info(state.symm_mode);
    for (int n = 0; n <= harmonic_count; ++n) {
        if (!keeps(mode.a_kept, n) && store.a_cos[n] != 0) fail("a cosine term the symmetry forbids");
        if (n > 0 && !keeps(mode.b_kept, n) && store.b_sin[n] != 0) fail("a sine term the symmetry forbids");
    }

    // The table to a higher order: its first rows are the window's bit for bit, and beyond them
    // (wide pieces from their ends, narrow ones about their midpoints) every coefficient is finite,
    // no larger than 2 max |U| allows, and exactly 0 where the mode forbids it.
    const auto series = compute_harmonics(state, 300);
    if (!series) fail("a long table not computed");
    Extended largest_U = 0;
    for (int i = 0; i <= state.last_point; ++i) largest_U = std::max(largest_U, std::fabs(state.U_t[i]));
    const Extended bound = 2 * largest_U * (1 + 1e-12L) + 4 * zero_threshold;
    for (std::size_t n = 0; n < series->a.size(); ++n) {
        const Extended a = series->a[n], b = series->b[n];
        if (n <= harmonic_count &&
            (std::memcmp(&a, &store.a_cos[n], 10) != 0 || std::memcmp(&b, &store.b_sin[n], 10) != 0))
            fail("a long table whose first rows are not the window's");
        if (!(std::fabs(a) <= bound) || !(std::fabs(b) <= bound)) fail("a long table's coefficient beyond 2 max |U|");
        const int k = static_cast<int>(n);
        if ((!keeps(mode.a_kept, k) && a != 0) || (k > 0 && !keeps(mode.b_kept, k) && b != 0))
            fail("a long table's term the symmetry forbids");
    }

    const RealForm real = real_form(store);
    const ComplexForm complex = complex_form(store);
    for (const CoefficientLists& lists :
         {list_real_coefficients(store, real, '.'), list_complex_coefficients(complex, ',')})
        for (const MemoLines& memo : lists.memo)
            if (memo.size() != 22) fail("a list without 22 lines");
    for (int n = 0; n <= harmonic_count; ++n)
        if (!(std::fabs(complex.c_phi[n]) <= 180) || !(std::fabs(real.phi_sin[n]) <= 180)) fail("an angle beyond 180");
    return 0;
}
