#pragma once
// The two derived forms of the series, made from the coefficients a0 ... a20, b1 ... b20 alone:
//
//   real form     U(t) = a0 + sum_{n=1..20} A_n sin(2 pi n t/T + phi_n),
//                 A_n sin(phi_n) = a_n, A_n cos(phi_n) = b_n;
//   complex form  U(t) = sum_{n=-20..20} c_n e^(j 2 pi n t/T),
//                 c_0 = a0, c_n = (a_n - j b_n) / 2 for n >= 1.
//
// After the computation (fourier/coefficients.h) and before anything is shown: the listings
// (fourier/listing.h) and the charts (drawing/bar_charts.h) read a form, neither makes one.
// Angles are in degrees, in -180 ... 180. Element 0 of each array belongs to the mean value a0,
// whose angle says only its sign.
#include <array>

#include "fourier/coefficients.h"

using HarmonicValues = std::array<Extended, harmonic_count + 1>;  // n = 0 ... 20

// 180/pi for the angles in degrees: this decimal constant rounded to Extended.
inline constexpr Extended deg_per_rad = 57.29577951308232L;

struct RealForm {
    HarmonicValues A_amp{};    // A_n = sqrt(a_n^2 + b_n^2); A_0 = |a0|
    HarmonicValues phi_sin{};  // angle against the sine; phi_0 = 90, -90 or 0 by the sign of a0
};

struct ComplexForm {
    HarmonicValues c_re{};   // a_n / 2; c_re[0] = a0
    HarmonicValues c_im{};   // (-b_n) / 2, a negative zero where b_n is a positive zero;
                             // c_im[0] = +0, c_0 being real
    HarmonicValues c_abs{};  // |c_n|; c_abs[0] = |a0|
    HarmonicValues c_phi{};  // arg c_n = atan2(-b_n, a_n); b_n = +0 gives -0 for a positive a_n
                             // and -180 for a negative one; c_phi[0] = 180 for a negative a0,
                             // else 0
};

// Where a coefficient is zero, no atan2 is taken: the angle is a whole number of degrees formed
// from the sign of the other coefficient (90 * sign(a_n) for phi_n where b_n = 0, -90 * sign(b_n)
// for arg c_n where a_n = 0), a positive zero where both are zero.
RealForm real_form(const CoefficientStore& store);
ComplexForm complex_form(const CoefficientStore& store);

// The same for one harmonic n of any order (n = 0: the mean value a0, b ignored), as the forms
// above make element n.
struct RealTerm {
    Extended A, phi;
};
struct ComplexTerm {
    Extended re, im, abs, phi;
};
RealTerm real_term(int n, Extended a, Extended b);
ComplexTerm complex_term(int n, Extended a, Extended b);
