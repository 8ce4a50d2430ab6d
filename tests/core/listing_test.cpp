// The derived real and complex forms and the coefficient lists that show them: exact texts, the
// special cases of zero coefficients, and the agreement of the two forms.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "fourier/derived.h"
#include "fourier/listing.h"
#include "testing/extended_match.h"
#include "testing/tables.h"

namespace {

using Points = Rows;

CoefficientStore compute(int mode, const Points& points) {
    CoefficientStore st;
    compute_coefficients(table(mode, points), st);
    return st;
}

// The lists of a store as the window shows them: the form derived, then listed.
CoefficientLists real_lists(const CoefficientStore& st, char sep) {
    return list_real_coefficients(st, real_form(st), sep);
}

CoefficientLists complex_lists(const CoefficientStore& st, char sep) {
    return list_complex_coefficients(complex_form(st), sep);
}

const Points triangle = {{0, 0}, {0.5L, 1}};  // under mode 1
const Points ramp = {{0, 0}, {1, 1}};
const Points square = {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}};
const Points constant_minus_one = {{0, -1}, {1, -1}};

struct Line {
    int memo;  // 0 ... 3 for Mkoeff1 ... Mkoeff4
    int line;  // 0 is the heading, 1 + n the row of n
    const char* text;
};

struct Sample {
    const char* name;
    int mode;
    const Points* points;
    bool complex;
    char sep;
    std::vector<Line> lines;
};

TEST(Listing, SampleLines) {
    const Sample samples[] = {
        {"triangle, real",
         1,
         &triangle,
         false,
         '.',
         {{0, 1, "  a00 = +5.0000E-001"},
          {0, 2, "  a01 = -4.0528E-001"},
          {0, 3, "  a02 =    0.0000"},
          {0, 4, "  a03 = -4.5032E-002"},
          {1, 1, "  << ENTF\u00C4LLT >>"},
          {1, 2, "  b01 =    0.0000"},
          {2, 1, "  A00 = +5.0000E-001"},
          {2, 2, "  A01 = +4.0528E-001"},
          {2, 3, "  A02 =    0.0000"},
          {3, 1, "phi00 =   90.000\u00B0"},
          {3, 2, "phi01 =  -90.000\u00B0"},
          {3, 3, "phi02 =     0.000\u00B0"}}},
        {"ramp, real",
         0,
         &ramp,
         false,
         '.',
         {{1, 2, "  b01 = -3.1831E-001"},
          {2, 2, "  A01 = +3.1831E-001"},
          {3, 1, "phi00 =   90.000\u00B0"},
          {3, 2, "phi01 =   180.000\u00B0"}}},
        {"triangle, complex",
         1,
         &triangle,
         true,
         '.',
         {{0, 1, "c00re = +5.0000E-001"},
          {0, 2, "c01re = -2.0264E-001"},
          {0, 3, "c02re =    0.0000"},
          {1, 1, "c00im =   0.0000"},
          {1, 2, "c01im =    0.0000"},
          {2, 1, "  c00 = +5.0000E-001"},
          {2, 2, "| c01 | = +2.0264E-001"},
          {3, 1, "PHI00 =     0.000\u00B0"},
          {3, 2, "PHI01 = -180.000\u00B0"},
          {3, 3, "PHI02 =     0.000\u00B0"}}},
        {"square wave, complex",
         0,
         &square,
         true,
         '.',
         {{0, 2, "c01re =    0.0000"},
          {1, 2, "c01im = -6.3662E-001"},
          {2, 2, "| c01 | = +6.3662E-001"},
          {3, 2, "PHI01 =  -90.000\u00B0"}}},
        {"ramp, complex", 0, &ramp, true, '.', {{1, 2, "c01im = +1.5915E-001"}, {3, 2, "PHI01 =    90.000\u00B0"}}},
        {"constant -1, complex",
         0,
         &constant_minus_one,
         true,
         '.',
         {{0, 1, "c00re = -1.0000E+000"}, {2, 1, "  c00 = +1.0000E+000"}, {3, 1, "PHI00 =   180.000\u00B0"}}},
        // Under a comma locale only the computed numbers change; fixed texts keep their point.
        {"triangle, real, comma",
         1,
         &triangle,
         false,
         ',',
         {{0, 1, "  a00 = +5,0000E-001"},
          {0, 3, "  a02 =    0.0000"},
          {3, 1, "phi00 =   90,000\u00B0"},
          {3, 3, "phi02 =     0.000\u00B0"}}},
        {"triangle, complex, comma",
         1,
         &triangle,
         true,
         ',',
         {{0, 2, "c01re = -2,0264E-001"}, {1, 1, "c00im =   0.0000"}, {3, 2, "PHI01 = -180,000\u00B0"}}},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        const CoefficientStore st = compute(s.mode, *s.points);
        const CoefficientLists lists = s.complex ? complex_lists(st, s.sep) : real_lists(st, s.sep);
        for (const Line& l : s.lines) EXPECT_EQ(lists.memo[l.memo].at(l.line), l.text);
    }
}

TEST(Listing, HeadingsAndRowsOfEveryMemo) {
    const CoefficientStore st = compute(0, square);
    const CoefficientLists real = real_lists(st, '.');
    const CoefficientLists complex = complex_lists(st, '.');
    const char* real_headings[] = {"  Cosinus-Terme :", "  Sinus-Terme :", "  Betr\u00E4ge :", "Winkel gegen Sinus :"};
    const char* complex_headings[] = {
        "  Realteile :", "  Imagin\u00E4rteile :", "  Betr\u00E4ge :", "Winkel der Koeff.:"};
    const char* real_prefix[] = {"  a", "  b", "  A", "phi"};
    const char* complex_prefix[] = {"c", "c", "| c", "PHI"};
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(m);
        ASSERT_EQ(real.memo[m].size(), 22u);
        ASSERT_EQ(complex.memo[m].size(), 22u);
        EXPECT_EQ(real.memo[m][0], real_headings[m]);
        EXPECT_EQ(complex.memo[m][0], complex_headings[m]);
        EXPECT_EQ(real.memo[m][21].rfind(std::string(real_prefix[m]) + "20", 0), 0u);
        EXPECT_EQ(complex.memo[m][21].rfind(std::string(complex_prefix[m]) + "20", 0), 0u);
    }
}

TEST(Listing, AllCoefficientsZero) {
    const CoefficientStore st = compute(0, {{0, 3}});  // one point: nothing is integrated
    const CoefficientLists real = real_lists(st, ',');
    const CoefficientLists complex = complex_lists(st, ',');
    for (int n = 0; n <= harmonic_count; ++n) {
        SCOPED_TRACE(n);
        const std::string nn = harmonic_number(n);
        EXPECT_EQ(real.memo[0][1 + n], "  a" + nn + " =    0.0000");
        if (n > 0) {
            EXPECT_EQ(real.memo[1][1 + n], "  b" + nn + " =    0.0000");
        }
        EXPECT_EQ(real.memo[2][1 + n], "  A" + nn + " =    0.0000");
        // phi00 keeps the plain fixed form; every other angle shows the fixed zero text.
        EXPECT_EQ(real.memo[3][1 + n], n == 0 ? "phi00 =    0,000\u00B0" : "phi" + nn + " =     0.000\u00B0");
        EXPECT_EQ(complex.memo[0][1 + n], "c" + nn + "re =    0.0000");
        EXPECT_EQ(complex.memo[1][1 + n], n == 0 ? "c00im =   0.0000" : "c" + nn + "im =    0.0000");
        EXPECT_EQ(complex.memo[2][1 + n], n == 0 ? "  c00 =    0.0000" : "| c" + nn + " | =    0.0000");
        EXPECT_EQ(complex.memo[3][1 + n], "PHI" + nn + " =     0.000\u00B0");
    }
}

// One harmonic in both forms, for each arrangement of signs and zeros: where a coefficient is zero
// the angle is formed as a whole number and no atan2 is taken, the imaginary part of a zero b_n is
// a negative zero, and the listed texts follow.
TEST(DerivedForms, OneHarmonicInBothForms) {
    // 180/pi is the constant 57.29577951308232 rounded to Extended, not the exact ratio: a
    // computed half turn lies some 1e-17 below 180 and shows as 180.000 all the same. Right
    // angles and zeros are formed as integers and are exact.
    const Extended half_turn = pi_ext * deg_per_rad;
    const Extended quarter_turn = pi_ext / 4 * deg_per_rad;
    const Extended root_two = std::sqrt(2.0L);
    const struct {
        const char* name;
        Extended a, b;
        Extended A, phi;
        Extended c_im, c_phi;
        const char* phi_text;
        const char* c_phi_text;
    } cases[] = {
        {"a = 0, b > 0", 0, 2, 2, 0, -1, -90, "    0.000\u00B0", " -90.000\u00B0"},
        {"a = 0, b < 0", 0, -2, 2, half_turn, 1, 90, "  180.000\u00B0", "   90.000\u00B0"},
        {"b = 0, a < 0", -2, 0, 2, -90, -0.0L, -half_turn, " -90.000\u00B0", "-180.000\u00B0"},
        {"b = 0, a > 0", 2, 0, 2, 90, -0.0L, -0.0L, "   90.000\u00B0", "    0.000\u00B0"},
        {"both zero", 0, 0, 0, 0, -0.0L, 0, "    0.000\u00B0", "    0.000\u00B0"},
        {"first quadrant", 1, 1, root_two, quarter_turn, -0.5L, -quarter_turn, "   45.000\u00B0", " -45.000\u00B0"},
        {"third quadrant", -1, -1, root_two, -3 * quarter_turn, 0.5L, 3 * quarter_turn, "-135.000\u00B0",
         "  135.000\u00B0"},
    };
    constexpr int n = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoefficientStore st;
        st.a_cos[n] = c.a;
        st.b_sin[n] = c.b;
        const RealForm real = real_form(st);
        const ComplexForm complex = complex_form(st);
        const CoefficientLists real_list = list_real_coefficients(st, real, '.');
        const CoefficientLists complex_list = list_complex_coefficients(complex, '.');
        EXPECT_EQ(real_list.memo[3][1 + n], std::string("phi07 = ") + c.phi_text);
        EXPECT_EQ(complex_list.memo[3][1 + n], std::string("PHI07 = ") + c.c_phi_text);
        EXPECT_TRUE(extended_near(real.A_amp[n], c.A, 1e-18L));
        EXPECT_TRUE(extended_near(real.phi_sin[n], c.phi, 1e-18L));
        EXPECT_TRUE(extended_near(complex.c_phi[n], c.c_phi, 1e-18L));
        EXPECT_TRUE(extended_identical(complex.c_re[n], c.a / 2));
        EXPECT_TRUE(extended_identical(complex.c_im[n], c.c_im));
        EXPECT_TRUE(extended_identical(complex.c_abs[n], real.A_amp[n] / 2));
        if (c.b == 0 || c.a == 0) {
            EXPECT_TRUE(extended_identical(real.A_amp[n], c.A));
            EXPECT_TRUE(extended_identical(real.phi_sin[n], c.phi));
            if (c.a == 0) {
                EXPECT_TRUE(extended_identical(complex.c_phi[n], c.c_phi));
            }
        }
        // Nothing reaches the other harmonics.
        for (int k = 0; k <= harmonic_count; ++k) {
            if (k == n) continue;
            EXPECT_EQ(real.A_amp[k], 0) << k;
            EXPECT_EQ(complex.c_abs[k], 0) << k;
        }
    }
}

// The mean value a0 in both forms: its magnitude, and an angle that says its sign.
TEST(DerivedForms, TheMeanInBothForms) {
    const struct {
        const char* name;
        Extended a0;
        Extended phi, c_phi;
        const char* phi_line;
        const char* c_phi_line;
        const char* abs_line;
    } cases[] = {
        {"negative", -0.25L, -90, 180, "phi00 =  -90.000\u00B0", "PHI00 =   180.000\u00B0", "  c00 = +2.5000E-001"},
        {"positive", 0.25L, 90, 0, "phi00 =   90.000\u00B0", "PHI00 =     0.000\u00B0", "  c00 = +2.5000E-001"},
        {"zero", 0, 0, 0, "phi00 =    0.000\u00B0", "PHI00 =     0.000\u00B0", "  c00 =    0.0000"},
        {"negative zero", -0.0L, 0, 0, "phi00 =    0.000\u00B0", "PHI00 =     0.000\u00B0", "  c00 =    0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoefficientStore st;
        st.a_cos[0] = c.a0;
        const RealForm real = real_form(st);
        const ComplexForm complex = complex_form(st);
        EXPECT_TRUE(extended_identical(real.A_amp[0], std::fabs(c.a0)));
        EXPECT_TRUE(extended_identical(real.phi_sin[0], c.phi));
        EXPECT_TRUE(extended_identical(complex.c_re[0], c.a0));
        EXPECT_TRUE(extended_identical(complex.c_im[0], 0.0L));
        EXPECT_TRUE(extended_identical(complex.c_abs[0], std::fabs(c.a0)));
        EXPECT_TRUE(extended_identical(complex.c_phi[0], c.c_phi));
        const CoefficientLists real_list = list_real_coefficients(st, real, '.');
        const CoefficientLists complex_list = list_complex_coefficients(complex, '.');
        EXPECT_EQ(real_list.memo[3][1], c.phi_line);
        EXPECT_EQ(complex_list.memo[3][1], c.c_phi_line);
        EXPECT_EQ(complex_list.memo[2][1], c.abs_line);
    }
}

TEST(DerivedForms, ImaginaryParts) {
    const ComplexForm complex = complex_form(compute(1, triangle));  // every b_n is +0
    EXPECT_TRUE(extended_identical(complex.c_im[0], 0.0L));          // c_0 is real
    for (int n = 1; n <= harmonic_count; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(extended_identical(complex.c_im[n], -0.0L));  // (-b_n) / 2 of a positive zero
    }
    // The list shows c_0's imaginary part as a fixed text, whatever the form holds there.
    ComplexForm odd = complex;
    odd.c_im[0] = 42;
    const CoefficientLists listed = list_complex_coefficients(odd, '.');
    EXPECT_EQ(listed.memo[1][1], "c00im =   0.0000");
    for (int n = 1; n <= harmonic_count; ++n)
        EXPECT_EQ(listed.memo[1][1 + n], "c" + harmonic_number(n) + "im =    0.0000") << n;
}

// Whether two angles in degrees name one direction, to within tol degrees.
::testing::AssertionResult same_direction(Extended x, Extended y, Extended tol) {
    Extended d = std::fmod(x - y, 360.0L);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    if (std::fabs(d) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << static_cast<double>(x) << " and " << static_cast<double>(y) << " differ by "
                                         << static_cast<double>(d) << " degrees";
}

// Both forms describe one series: c_n = (a_n - j b_n) / 2, |c_n| = A_n / 2, each form's angle
// turns its magnitude back into its parts, and the complex angle is the angle against the sine
// turned back by 90 degrees.
TEST(DerivedForms, RealAndComplexFormsAgree) {
    const struct {
        const char* name;
        int mode;
        Points points;
    } tables[] = {
        {"jumps and slopes", 0, {{0, 0.5L}, {0.15L, 3}, {0.15L, -2}, {0.6L, 1.75L}, {1, -0.5L}}},
        {"triangle, even function", 1, triangle},
        {"square wave", 0, square},
        {"ramp", 0, ramp},
        {"constant -1", 0, constant_minus_one},
        {"odd function, odd half period", 6, {{0, 0}, {0.1L, -3}, {0.25L, 1}}},
        {"even half period, negative", 7, {{0, -4}, {0.2L, -1}, {0.5L, -4}}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        const CoefficientStore st = compute(t.mode, t.points);
        const RealForm real = real_form(st);
        const ComplexForm complex = complex_form(st);
        const auto& a = st.a_cos;
        const auto& b = st.b_sin;
        EXPECT_EQ(complex.c_abs[0], real.A_amp[0]);
        EXPECT_EQ(complex.c_re[0], a[0]);
        for (int n = 0; n <= harmonic_count; ++n) {
            SCOPED_TRACE(n);
            const Extended A = real.A_amp[n], phi = real.phi_sin[n];
            const Extended c_abs = complex.c_abs[n], c_phi = complex.c_phi[n];
            EXPECT_LE(std::fabs(phi), 180);
            EXPECT_LE(std::fabs(c_phi), 180);
            if (n > 0) {
                EXPECT_EQ(complex.c_re[n], a[n] / 2);
                EXPECT_EQ(complex.c_im[n], -b[n] / 2);
                EXPECT_EQ(c_abs, A / 2);  // exact: halving commutes with the root
                EXPECT_TRUE(extended_near(A, std::hypot(a[n], b[n]), 1e-18L));
                // A_n sin(phi_n) = a_n, A_n cos(phi_n) = b_n; |c_n| e^(j arg c_n) = c_n. A right angle
                // formed as a whole number turns back with the error of the rounded 180/pi, some
                // 2.4e-17 in the part that should vanish.
                EXPECT_TRUE(extended_near(A * std::sin(phi / deg_per_rad), a[n], 1e-17L, A));
                EXPECT_TRUE(extended_near(A * std::cos(phi / deg_per_rad), b[n], 1e-16L, A));
                EXPECT_TRUE(extended_near(c_abs * std::cos(c_phi / deg_per_rad), complex.c_re[n], 1e-16L, c_abs));
                EXPECT_TRUE(extended_near(c_abs * std::sin(c_phi / deg_per_rad), complex.c_im[n], 1e-16L, c_abs));
            }
            // The angles of a zero coefficient are conventions of their own (TheMeanInBothForms,
            // OneHarmonicInBothForms); 180/pi is rounded to 16 digits.
            if (A != 0) {
                EXPECT_TRUE(same_direction(c_phi, phi - 90, 1e-16L * 180));
            }
        }
    }
}

TEST(Listing, NumberTexts) {
    const struct {
        const char* name;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"harmonic 0", harmonic_number(0), "00"},
        {"harmonic 9", harmonic_number(9), "09"},
        {"harmonic 10", harmonic_number(10), "10"},
        {"harmonic 20", harmonic_number(20), "20"},
        {"exponent, comma", exponent_text(0.5L, ','), "5,0000E-001"},
        {"exponent, negative", exponent_text(-3, '.'), "-3.0000E+000"},
        // Sign and zero rules; the zero texts keep their point.
        {"signed value, positive", signed_value_text(0.5L, ','), "+5,0000E-001"},
        {"signed value, negative", signed_value_text(-0.5L, ','), "-5,0000E-001"},
        {"signed value, negative zero", signed_value_text(-0.0L, ','), "   0.0000"},
        {"angle, positive", angle_text(90, ','), "   90,000\u00B0"},
        {"angle, negative zero", angle_text(-0.0L, ','), "    0.000\u00B0"},
        {"angle, half turn back", angle_text(-180, '.'), "-180.000\u00B0"},
        {"fixed angle", fixed_angle_text(-45, '.'), " -45.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace
