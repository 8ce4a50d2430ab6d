// Whole point tables, as the entry fields can leave them, through the check, the completion of the
// period, the graph's scale, the computation and both listings: no crash, no undefined behaviour,
// and the results keep their promises.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fourier/coefficients.h"
#include "fourier/listing.h"
#include "signal/check.h"
#include "signal/curve.h"
#include "signal/scale.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_table: %s\n", what);
    std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t byte() { return size ? (--size, *data++) : 0; }
    double real()
    {
        double v = 0;
        std::uint8_t b[8] = {};
        for (auto& x : b) x = byte();
        std::memcpy(&v, b, sizeof v);
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    CalcState state;
    state.change_mode(in.byte() % mode_count);
    const Extended limit = state.t_limit;
    for (int i = 0; i < point_count; ++i) {
        const std::uint8_t how = in.byte();
        if (i > 0) {
            // Mostly ascending steps of whole eighths of the limit (jumps, repeats and the end point
            // are likely, so many tables pass the check), else anywhere in the range.
            Extended t = (how & 0x80) ? std::min(limit, state.t_T[i - 1] + limit * ((how & 0x0F) % 5) / 8)
                                      : limit * Extended(std::fabs(std::fmod(in.real(), 1.0)));
            if (!(t >= 0 && t <= limit)) t = 0;
            state.store_time(i, t);
        }
        Extended u = (how & 0x40) ? Extended((how & 0x3F) % 11) - 5 : Extended(in.real());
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
        const Extended y = Y_exact(scale, state.U_t[i]);
        if (!(y >= 9 - 1e-9L && y <= 285 + 1e-9L)) fail("a value outside the scale");
    }

    CoefficientStore store;
    compute_coefficients(state, store);
    for (int n = 0; n <= harmonic_count; ++n)
        if (!std::isfinite(store.a_cos[n]) || !std::isfinite(store.b_sin[n])) fail("a coefficient not finite");
    const int mode = state.symm_mode;
    const bool odd_function = mode >= 4 && mode <= 6;
    const bool even_function = mode >= 1 && mode <= 3;
    for (int n = 1; n <= harmonic_count; ++n) {
        if (even_function && store.b_sin[n] != 0) fail("a sine term under an even function");
        if (odd_function && store.a_cos[n] != 0) fail("a cosine term under an odd function");
        const bool even_n = n % 2 == 0;
        if ((mode == 2 || mode == 5 || mode == 7) && !even_n && (store.a_cos[n] != 0 || store.b_sin[n] != 0))
            fail("an odd harmonic under an even half-period symmetry");
        if ((mode == 3 || mode == 6 || mode == 8) && even_n && (store.a_cos[n] != 0 || store.b_sin[n] != 0))
            fail("an even harmonic under an odd half-period symmetry");
    }
    if ((mode == 3 || mode == 4 || mode == 5 || mode == 6 || mode == 8) && store.a_cos[0] != 0) fail("a mean value");

    for (const CoefficientLists& lists : {list_real_coefficients(store, '.'), list_complex_coefficients(store, ',')})
        for (const MemoLines& memo : lists.memo)
            if (memo.size() != 22) fail("a list without 22 lines");
    for (int n = 0; n <= harmonic_count; ++n)
        if (!(std::fabs(store.c_phi[n]) <= 180) || !(std::fabs(store.phi_sin[n]) <= 180)) fail("an angle beyond 180");
    return 0;
}
