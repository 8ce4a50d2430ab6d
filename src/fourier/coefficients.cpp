#include "fourier/coefficients.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "fourier/piece_integrals.h"

namespace {

void check_point(int i) {
    if (i < 0 || i >= point_count) throw std::out_of_range("point index " + std::to_string(i));
}

// The integrals over the entered part turned into the coefficients of the whole period: what the
// symmetry allows times the copies of the entered part in a period, the rest exactly 0.
void apply_symmetry(std::span<Extended> a, std::span<Extended> b, int mode) {
    const ModeInfo& m = mode_info(mode);
    if (m.copies == 1) return;
    const auto copies = static_cast<Extended>(m.copies);
    for (std::size_t k = 0; k < a.size(); ++k) {
        const int n = static_cast<int>(k);
        a[k] = keeps(m.a_kept, n) ? a[k] * copies : 0.0L;
        if (n >= 1) b[k] = keeps(m.b_kept, n) ? b[k] * copies : 0.0L;
    }
}

// The walk over rows 0 ... last_point into a[0 ... N], b[0 ... N] (which come all zeros), then the
// mode's post-processing. A step between two rows of one time is a jump and adds nothing of its
// own; every such step is skipped, so three or more rows at one time integrate nothing between
// them either. Every other step has a width, however small, and is integrated. progress, when
// given, hears of the harmonics done and may stop the walk by returning false.
bool walk(const CalcState& state, std::span<Extended> a, std::span<Extended> b,
          const std::function<bool(int, int)>& progress) {
    const int last = state.last_point;
    if (last >= point_count) throw std::out_of_range("last_point " + std::to_string(last));
    mode_info(state.symm_mode);  // throws for a mode outside 0 ... 8, before anything changes
    const int N = static_cast<int>(a.size()) - 1;
    for (int k = 0; k + 1 <= last; ++k) {
        if (state.t_T[k] == state.t_T[k + 1]) continue;
        add_window_piece(a.first(harmonic_count + 1), b.first(harmonic_count + 1), state.t_T[k], state.t_T[k + 1],
                         state.U_t[k], state.U_t[k + 1]);
    }
    if (N > harmonic_count) {
        const auto rows = static_cast<std::size_t>(std::max(last + 1, 0));
        if (!add_high_harmonics(a, b, std::span(state.t_T).first(rows), std::span(state.U_t).first(rows), progress))
            return false;
    }
    apply_symmetry(a, b, state.symm_mode);
    return true;
}

}  // namespace

void add_segment(CoefficientStore& store, int p, int q) {
    check_point(p);
    check_point(q);
    add_window_piece(store.a_cos, store.b_sin, store.t_calc[p], store.t_calc[q], store.U_calc[p], store.U_calc[q]);
}

void compute_coefficients(const CalcState& state, CoefficientStore& store) {
    CoefficientStore fresh;
    walk(state, fresh.a_cos, fresh.b_sin, {});
    for (int i = 0; i <= state.last_point; ++i) {
        fresh.t_calc[i] = state.t_T[i];
        fresh.U_calc[i] = state.U_t[i];
    }
    store = fresh;
}

std::optional<HarmonicSeries> compute_harmonics(const CalcState& state, int N,
                                                const std::function<bool(int, int)>& progress) {
    if (N < harmonic_count || N > max_harmonics) throw std::out_of_range("harmonics " + std::to_string(N));
    HarmonicSeries series;
    series.a.assign(static_cast<std::size_t>(N) + 1, 0.0L);
    series.b.assign(series.a.size(), 0.0L);
    if (!walk(state, series.a, series.b, progress)) return std::nullopt;
    return series;
}
