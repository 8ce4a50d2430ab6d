#pragma once
// The coefficient lists: four text columns of 22 lines each (heading, then n = 0 ... 20), in the
// real form (cosine terms, sine terms, amplitudes, angles against the sine) or the complex form
// (real parts, imaginary parts, magnitudes, angles). The lists only show: the coefficients come
// from the store, the amplitudes, angles and complex values from the derived form
// (fourier/derived.h) that the caller has made of the same store. Texts are UTF-8.
#include <array>
#include <string>
#include <vector>

#include "fourier/coefficients.h"
#include "fourier/derived.h"

using MemoLines = std::vector<std::string>;

struct CoefficientLists {
    std::array<MemoLines, 4> memo;  // Mkoeff1 ... Mkoeff4
};

// The number texts of the lists; sep is the locale's decimal separator.
std::string harmonic_number(int n);                   // "00" ... "20"
std::string exponent_text(Extended x, char sep);      // Format("%.5e"): "5.0000E-001"
std::string signed_value_text(Extended x, char sep);  // "+" before a positive exponent_text, a
                                                      // negative one as it is, "   0.0000" for a
                                                      // zero of either sign
std::string fixed_angle_text(Extended x, char sep);   // Format("%8.3f"), no degree sign
std::string angle_text(Extended x, char sep);         // angle of n >= 1: fixed_angle_text + "°",
                                                      // a blank before a positive angle,
                                                      // "    0.000°" for a zero of either sign

CoefficientLists list_real_coefficients(const CoefficientStore& store, const RealForm& form, char sep);
CoefficientLists list_complex_coefficients(const ComplexForm& form, char sep);
