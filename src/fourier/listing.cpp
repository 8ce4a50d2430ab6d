#include "fourier/listing.h"

#include <cmath>

#include "runtime/format.h"

namespace {

const std::string zero_value_text = "   0.0000";  // always with a point
const std::string zero_angle_text = "    0.000\u00B0";
const std::string degree = "\u00B0";

// -1, 0 or +1; 0 for a zero of either sign.
int sign(Extended x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

}  // namespace

std::string NN(int n) { return n < 10 ? "0" + IntToStr(n) : IntToStr(n); }

std::string E(Extended x, char sep) { return Format("%.5e", x, sep); }

std::string V(Extended x, char sep) {
    std::string s = E(x, sep);
    if (x > 0) s = "+" + s;
    if (x == 0) s = zero_value_text;
    return s;
}

std::string F(Extended x, char sep) { return Format("%8.3f", x, sep); }

std::string W(Extended x, char sep) {
    std::string s = F(x, sep) + degree;
    if (x > 0) s = " " + s;
    if (x == 0) s = zero_angle_text;
    return s;
}

CoefficientLists list_real_coefficients(CoefficientStore& store, char sep) {
    const auto& a = store.a_cos;
    const auto& b = store.b_sin;
    CoefficientLists lists;
    auto& [cosines, sines, amplitudes, angles] = lists.memo;

    cosines.push_back("  Cosinus-Terme :");
    for (int n = 0; n <= harmonic_count; ++n) cosines.push_back("  a" + NN(n) + " = " + V(a[n], sep));

    sines.push_back("  Sinus-Terme :");
    sines.push_back("  << ENTF\u00C4LLT >>");  // there is no b0; the rows stay aligned by n
    for (int n = 1; n <= harmonic_count; ++n) sines.push_back("  b" + NN(n) + " = " + V(b[n], sep));

    // U(t) = a0 + sum A_n sin(2 pi n t/T + phi_n), A_n sin(phi_n) = a_n, A_n cos(phi_n) = b_n.
    amplitudes.push_back("  Betr\u00E4ge :");
    store.A_amp[0] = std::fabs(a[0]);
    amplitudes.push_back("  A00 = " + V(store.A_amp[0], sep));
    for (int n = 1; n <= harmonic_count; ++n) {
        store.A_amp[n] = std::sqrt(a[n] * a[n] + b[n] * b[n]);
        amplitudes.push_back("  A" + NN(n) + " = " + V(store.A_amp[n], sep));
    }

    angles.push_back("Winkel gegen Sinus :");
    Extended phi_0 = 0;
    if (a[0] < 0) phi_0 = -90;
    if (a[0] > 0) phi_0 = 90;
    if (a[0] == 0) phi_0 = 0;
    store.phi_sin[0] = phi_0;
    angles.push_back("phi00 = " + F(phi_0, sep) + degree);  // F alone: no blank, no zero text
    for (int n = 1; n <= harmonic_count; ++n) {
        // Degrees in -180 ... 180; atan2 only where b_n != 0.
        store.phi_sin[n] = b[n] == 0 ? static_cast<Extended>(90 * sign(a[n]))
                                     : std::atan2(a[n], b[n]) * deg_per_rad;
        angles.push_back("phi" + NN(n) + " = " + W(store.phi_sin[n], sep));
    }
    return lists;
}

CoefficientLists list_complex_coefficients(CoefficientStore& store, char sep) {
    const auto& a = store.a_cos;
    const auto& b = store.b_sin;
    CoefficientLists lists;
    auto& [real_parts, imaginary_parts, magnitudes, angles] = lists.memo;

    // c_0 = a0, c_n = (a_n - j b_n) / 2.
    real_parts.push_back("  Realteile :");
    for (int n = 0; n <= harmonic_count; ++n) {
        store.c_re[n] = n == 0 ? a[0] : a[n] / 2;
        real_parts.push_back("c" + NN(n) + "re = " + V(store.c_re[n], sep));
    }

    // c_im[0] is not written: c_0 is real, and the computation has cleared it.
    imaginary_parts.push_back("  Imagin\u00E4rteile :");
    imaginary_parts.push_back("c00im =   0.0000");
    for (int n = 1; n <= harmonic_count; ++n) {
        store.c_im[n] = (-b[n]) / 2;  // a negative zero where b_n = 0; V shows the zero text
        imaginary_parts.push_back("c" + NN(n) + "im = " + V(store.c_im[n], sep));
    }

    magnitudes.push_back("  Betr\u00E4ge :");
    store.c_abs[0] = std::fabs(a[0]);
    magnitudes.push_back("  c00 = " + V(store.c_abs[0], sep));
    for (int n = 1; n <= harmonic_count; ++n) {
        const Extended re = store.c_re[n], im = store.c_im[n];
        store.c_abs[n] = std::sqrt(re * re + im * im);
        magnitudes.push_back("| c" + NN(n) + " | = " + V(store.c_abs[n], sep));
    }

    angles.push_back("Winkel der Koeff.:");
    store.c_phi[0] = a[0] < 0 ? 180.0L : 0.0L;
    angles.push_back("PHI00 = " + W(store.c_phi[0], sep));
    for (int n = 1; n <= harmonic_count; ++n) {
        // atan2(-b_n, a_n) with the signed-zero rules: b_n = 0 and a_n < 0 gives -180.
        store.c_phi[n] = a[n] == 0 ? static_cast<Extended>(-90 * sign(b[n]))
                                   : std::atan2(-b[n], a[n]) * deg_per_rad;
        angles.push_back("PHI" + NN(n) + " = " + W(store.c_phi[n], sep));
    }
    return lists;
}
