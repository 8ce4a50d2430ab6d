// The coefficient table for spreadsheets and files: its columns, its separators, and numbers that
// read back as the very Extended values of the coefficients and both derived forms.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficient_table.h"
#include "fourier/coefficients.h"
#include "fourier/derived.h"
#include "runtime/format.h"
#include "testing/extended_match.h"
#include "testing/tables.h"

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

Extended read_back(std::string text, char decimal_separator) {
    for (char& c : text) {
        if (c == decimal_separator) c = '.';
    }
    return std::strtold(text.c_str(), nullptr);
}

TEST(CoefficientTable, EveryNumberReadsBackExactly) {
    CoefficientStore st;
    compute_coefficients(table(0, {{0, 1}, {0.3L, 2}, {0.3L, -1.0L / 3}, {0.9L, 0.5L}, {1, 1}}), st);
    const RealForm real = real_form(st);
    const ComplexForm complex = complex_form(st);
    for (const char field : {'\t', ';'}) {
        for (const char decimal : {'.', ','}) {
            SCOPED_TRACE(std::string("separators ") + field + " " + decimal);
            const std::vector<std::string> lines =
                split(coefficient_table_text(st.a_cos, st.b_sin, field, decimal), '\n');
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(harmonic_count) + 2);
            EXPECT_EQ(split(lines[0], field), (std::vector<std::string>{"n", "a_n", "b_n", "A_n", "phi_n", "Re c_n",
                                                                        "Im c_n", "|c_n|", "arg c_n"}));
            for (int n = 0; n <= harmonic_count; ++n) {
                SCOPED_TRACE(n);
                const std::vector<std::string> cells = split(lines[static_cast<std::size_t>(n) + 1], field);
                ASSERT_EQ(cells.size(), 9u);
                EXPECT_EQ(cells[0], std::to_string(n));
                const Extended want[] = {st.a_cos[n],     st.b_sin[n],     real.A_amp[n],    real.phi_sin[n],
                                         complex.c_re[n], complex.c_im[n], complex.c_abs[n], complex.c_phi[n]};
                for (std::size_t k = 0; k < 8; ++k) {
                    EXPECT_EQ(cells[k + 1].find(decimal == ',' ? '.' : ','), std::string::npos) << cells[k + 1];
                    EXPECT_TRUE(extended_identical(read_back(cells[k + 1], decimal), want[k])) << cells[k + 1];
                }
            }
        }
    }
}

TEST(CoefficientTable, NumbersInTwentyOneDigits) {
    const struct {
        Extended x;
        const char* text;
    } cases[] = {
        {0.25L, "2.50000000000000000000e-01"},
        {-1.0E10L, "-1.00000000000000000000e+10"},
        {0, "0.00000000000000000000e+00"},
    };
    for (const auto& c : cases) EXPECT_EQ(exact_text(c.x, '.'), c.text);
    EXPECT_EQ(exact_text(0.25L, ','), "2,50000000000000000000e-01");
}

}  // namespace
