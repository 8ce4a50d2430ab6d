#pragma once
// The coefficient lists: four text columns of 22 lines each (heading, then n = 0 ... 20), in the
// real form (cosine terms, sine terms, amplitudes, angles against the sine) or the complex form
// (real parts, imaginary parts, magnitudes, angles). Each listing also fills the derived arrays of
// the store that the charts draw. Texts are UTF-8.
#include <array>
#include <string>
#include <vector>

#include "fourier/coefficients.h"

using MemoLines = std::vector<std::string>;

// 180/pi for the angles in degrees: this decimal constant rounded to Extended.
inline constexpr Extended deg_per_rad = 57.29577951308232L;

struct CoefficientLists {
    std::array<MemoLines, 4> memo;  // Mkoeff1 ... Mkoeff4
};

// The number-text rules of the lists.
std::string NN(int n);                       // "00" ... "20"
std::string E(Extended x, char sep);         // Format("%.5e")
std::string V(Extended x, char sep);         // "+"E, E, or "   0.0000" for a zero of either sign
std::string F(Extended x, char sep);         // Format("%8.3f")
std::string W(Extended x, char sep);         // angle of n >= 1: F + "°", blank before a positive
                                             // angle, "    0.000°" for a zero

CoefficientLists list_real_coefficients(CoefficientStore& store, char sep);
CoefficientLists list_complex_coefficients(CoefficientStore& store, char sep);
