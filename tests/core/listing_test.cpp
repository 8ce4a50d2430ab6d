// The real and complex coefficient lists: exact texts, the derived arrays they fill, and the
// agreement of the two forms.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "fourier/listing.h"
#include "testing/extended_match.h"

namespace {

using Points = std::vector<std::pair<Extended, Extended>>;

CoefficientStore compute(int mode, const Points& points) {
    CalcState s;
    s.change_mode(mode);
    for (std::size_t i = 0; i < points.size(); ++i) {
        s.t_T[i] = points[i].first;
        s.U_t[i] = points[i].second;
    }
    s.last_point = static_cast<std::uint8_t>(points.size() - 1);
    CoefficientStore st;
    compute_coefficients(s, st);
    return st;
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
        {"triangle, real", 1, &triangle, false, '.',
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
        {"ramp, real", 0, &ramp, false, '.',
         {{1, 2, "  b01 = -3.1831E-001"},
          {2, 2, "  A01 = +3.1831E-001"},
          {3, 1, "phi00 =   90.000\u00B0"},
          {3, 2, "phi01 =   180.000\u00B0"}}},
        {"triangle, complex", 1, &triangle, true, '.',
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
        {"square wave, complex", 0, &square, true, '.',
         {{0, 2, "c01re =    0.0000"},
          {1, 2, "c01im = -6.3662E-001"},
          {2, 2, "| c01 | = +6.3662E-001"},
          {3, 2, "PHI01 =  -90.000\u00B0"}}},
        {"ramp, complex", 0, &ramp, true, '.', {{1, 2, "c01im = +1.5915E-001"}, {3, 2, "PHI01 =    90.000\u00B0"}}},
        {"constant -1, complex", 0, &constant_minus_one, true, '.',
         {{0, 1, "c00re = -1.0000E+000"}, {2, 1, "  c00 = +1.0000E+000"}, {3, 1, "PHI00 =   180.000\u00B0"}}},
        // Under a comma locale only the computed numbers change; fixed texts keep their point.
        {"triangle, real, comma", 1, &triangle, false, ',',
         {{0, 1, "  a00 = +5,0000E-001"},
          {0, 3, "  a02 =    0.0000"},
          {3, 1, "phi00 =   90,000\u00B0"},
          {3, 3, "phi02 =     0.000\u00B0"}}},
        {"triangle, complex, comma", 1, &triangle, true, ',',
         {{0, 2, "c01re = -2,0264E-001"}, {1, 1, "c00im =   0.0000"}, {3, 2, "PHI01 = -180,000\u00B0"}}},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        CoefficientStore st = compute(s.mode, *s.points);
        const CoefficientLists lists = s.complex ? list_complex_coefficients(st, s.sep)
                                                 : list_real_coefficients(st, s.sep);
        for (const Line& l : s.lines) EXPECT_EQ(lists.memo[l.memo].at(l.line), l.text);
    }
}

TEST(Listing, HeadingsAndRowsOfEveryMemo) {
    CoefficientStore st = compute(0, square);
    const CoefficientLists real = list_real_coefficients(st, '.');
    const CoefficientLists complex = list_complex_coefficients(st, '.');
    const char* real_headings[] = {"  Cosinus-Terme :", "  Sinus-Terme :", "  Betr\u00E4ge :", "Winkel gegen Sinus :"};
    const char* complex_headings[] = {"  Realteile :", "  Imagin\u00E4rteile :", "  Betr\u00E4ge :",
                                      "Winkel der Koeff.:"};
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
    CoefficientStore st = compute(0, {{0, 3}});  // one point: nothing is integrated
    const CoefficientLists real = list_real_coefficients(st, ',');
    const CoefficientLists complex = list_complex_coefficients(st, ',');
    for (int n = 0; n <= harmonic_count; ++n) {
        SCOPED_TRACE(n);
        const std::string nn = NN(n);
        EXPECT_EQ(real.memo[0][1 + n], "  a" + nn + " =    0.0000");
        if (n > 0) {
            EXPECT_EQ(real.memo[1][1 + n], "  b" + nn + " =    0.0000");
        }
        EXPECT_EQ(real.memo[2][1 + n], "  A" + nn + " =    0.0000");
        // phi00 keeps the plain F form; every other angle shows the fixed zero text.
        EXPECT_EQ(real.memo[3][1 + n], n == 0 ? "phi00 =    0,000\u00B0" : "phi" + nn + " =     0.000\u00B0");
        EXPECT_EQ(complex.memo[0][1 + n], "c" + nn + "re =    0.0000");
        EXPECT_EQ(complex.memo[1][1 + n], n == 0 ? "c00im =   0.0000" : "c" + nn + "im =    0.0000");
        EXPECT_EQ(complex.memo[2][1 + n], n == 0 ? "  c00 =    0.0000" : "| c" + nn + " | =    0.0000");
        EXPECT_EQ(complex.memo[3][1 + n], "PHI" + nn + " =     0.000\u00B0");
    }
}

// The angles of one harmonic in both forms, for each arrangement of signs and zeros.
TEST(Listing, AnglesOfOneHarmonic) {
    // 180/pi is the constant 57.29577951308232 rounded to Extended, not the exact ratio: a
    // computed half turn lies some 1e-17 below 180 and shows as 180.000 all the same. Right
    // angles and zeros are formed as integers and are exact.
    const Extended half_turn = pi_ext * deg_per_rad;
    const Extended quarter_turn = pi_ext / 4 * deg_per_rad;
    const struct {
        const char* name;
        Extended a, b;
        Extended phi, c_phi;
        const char* phi_text;
        const char* c_phi_text;
    } cases[] = {
        {"a = 0, b > 0", 0, 2, 0, -90, "    0.000\u00B0", " -90.000\u00B0"},
        {"a = 0, b < 0", 0, -2, half_turn, 90, "  180.000\u00B0", "   90.000\u00B0"},
        {"b = 0, a < 0", -2, 0, -90, -half_turn, " -90.000\u00B0", "-180.000\u00B0"},
        {"b = 0, a > 0", 2, 0, 90, -0.0L, "   90.000\u00B0", "    0.000\u00B0"},
        {"both zero", 0, 0, 0, 0, "    0.000\u00B0", "    0.000\u00B0"},
        {"first quadrant", 1, 1, quarter_turn, -quarter_turn, "   45.000\u00B0", " -45.000\u00B0"},
        {"third quadrant", -1, -1, -3 * quarter_turn, 3 * quarter_turn, "-135.000\u00B0", "  135.000\u00B0"},
    };
    constexpr int n = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoefficientStore st;
        st.a_cos[n] = c.a;
        st.b_sin[n] = c.b;
        const CoefficientLists real = list_real_coefficients(st, '.');
        const CoefficientLists complex = list_complex_coefficients(st, '.');
        EXPECT_EQ(real.memo[3][1 + n], std::string("phi07 = ") + c.phi_text);
        EXPECT_EQ(complex.memo[3][1 + n], std::string("PHI07 = ") + c.c_phi_text);
        EXPECT_TRUE(extended_near(st.phi_sin[n], c.phi, 1e-18L));
        EXPECT_TRUE(extended_near(st.c_phi[n], c.c_phi, 1e-18L));
        if (c.b == 0 || c.a == 0) {
            EXPECT_TRUE(extended_identical(st.phi_sin[n], c.phi));
            if (c.a == 0) {
                EXPECT_TRUE(extended_identical(st.c_phi[n], c.c_phi));
            }
        }
    }
}

TEST(Listing, AngleOfTheMean) {
    const struct {
        const char* name;
        Extended a0;
        const char* phi_line;
        const char* c_phi_line;
        const char* abs_line;
    } cases[] = {
        {"negative", -0.25L, "phi00 =  -90.000\u00B0", "PHI00 =   180.000\u00B0", "  c00 = +2.5000E-001"},
        {"positive", 0.25L, "phi00 =   90.000\u00B0", "PHI00 =     0.000\u00B0", "  c00 = +2.5000E-001"},
        {"zero", 0, "phi00 =    0.000\u00B0", "PHI00 =     0.000\u00B0", "  c00 =    0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoefficientStore st;
        st.a_cos[0] = c.a0;
        const CoefficientLists real = list_real_coefficients(st, '.');
        const CoefficientLists complex = list_complex_coefficients(st, '.');
        EXPECT_EQ(real.memo[3][1], c.phi_line);
        EXPECT_EQ(complex.memo[3][1], c.c_phi_line);
        EXPECT_EQ(complex.memo[2][1], c.abs_line);
        EXPECT_EQ(st.A_amp[0], std::fabs(c.a0));
    }
}

TEST(Listing, ImaginaryParts) {
    CoefficientStore st = compute(1, triangle);  // every b_n is +0
    st.c_im[0] = 42;                              // element 0 is not the listing's
    const CoefficientLists complex = list_complex_coefficients(st, '.');
    EXPECT_EQ(st.c_im[0], 42);
    for (int n = 1; n <= harmonic_count; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(extended_identical(st.c_im[n], -0.0L));  // (-b_n) / 2 of a positive zero
        EXPECT_EQ(complex.memo[1][1 + n], "c" + NN(n) + "im =    0.0000");
    }
}

// Both forms describe one series: c_n = (a_n - j b_n) / 2, |c_n| = A_n / 2, and the complex
// angle is the angle against the sine turned back by 90 degrees.
TEST(Listing, RealAndComplexFormsAgree) {
    CoefficientStore st = compute(0, {{0, 0.5L}, {0.15L, 3}, {0.15L, -2}, {0.6L, 1.75L}, {1, -0.5L}});
    (void)list_real_coefficients(st, '.');
    (void)list_complex_coefficients(st, '.');
    EXPECT_EQ(st.c_abs[0], st.A_amp[0]);
    EXPECT_EQ(st.c_re[0], st.a_cos[0]);
    for (int n = 1; n <= harmonic_count; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(st.c_re[n], st.a_cos[n] / 2);
        EXPECT_EQ(st.c_im[n], -st.b_sin[n] / 2);
        EXPECT_EQ(st.c_abs[n], st.A_amp[n] / 2);  // exact: halving commutes with the root
        EXPECT_TRUE(extended_near(st.A_amp[n], std::hypot(st.a_cos[n], st.b_sin[n]), 1e-18L));
        Extended turned = st.phi_sin[n] - 90;
        if (turned <= -180) turned += 360;
        EXPECT_TRUE(extended_near(st.c_phi[n], turned, 1e-16L, 180));  // 180/pi is rounded to 16 digits
        EXPECT_TRUE(extended_near(std::sin(st.phi_sin[n] / deg_per_rad) * st.A_amp[n], st.a_cos[n], 1e-17L,
                                  st.A_amp[n]));
    }
}

TEST(Listing, NumberTexts) {
    EXPECT_EQ(NN(0), "00");
    EXPECT_EQ(NN(9), "09");
    EXPECT_EQ(NN(10), "10");
    EXPECT_EQ(NN(20), "20");
    // V, W: sign and zero rules; the zero texts keep their point.
    EXPECT_EQ(V(0.5L, ','), "+5,0000E-001");
    EXPECT_EQ(V(-0.5L, ','), "-5,0000E-001");
    EXPECT_EQ(V(-0.0L, ','), "   0.0000");
    EXPECT_EQ(W(90, ','), "   90,000\u00B0");
    EXPECT_EQ(W(-0.0L, ','), "    0.000\u00B0");
    EXPECT_EQ(W(-180, '.'), "-180.000\u00B0");
    EXPECT_EQ(F(-45, '.'), " -45.000");
}

}  // namespace
