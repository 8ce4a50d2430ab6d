#include "fourier/coefficient_table.h"

#include <sstream>

#include "fourier/derived.h"
#include "runtime/format.h"

std::string coefficient_table_header(char field_separator) {
    std::string header;
    for (const char* column : {"n", "a_n", "b_n", "A_n", "phi_n", "Re c_n", "Im c_n", "|c_n|", "arg c_n"}) {
        if (!header.empty()) header += field_separator;
        header += column;
    }
    return header;
}

void write_coefficient_rows(std::ostream& out, std::span<const Extended> a, std::span<const Extended> b, int first,
                            int last, char field_separator, char decimal_separator) {
    std::string row;
    for (int n = first; n <= last; ++n) {
        const auto k = static_cast<std::size_t>(n);
        const Extended b_n = n == 0 ? 0.0L : b[k];  // there is no b0
        const RealTerm real = real_term(n, a[k], b_n);
        const ComplexTerm complex = complex_term(n, a[k], b_n);
        row = std::to_string(n);
        for (const Extended x : {a[k], b_n, real.A, real.phi, complex.re, complex.im, complex.abs, complex.phi}) {
            row += field_separator;
            row += exact_text(x, decimal_separator);  // 21 significant digits
        }
        row += '\n';
        out << row;
    }
}

std::string coefficient_table_text(std::span<const Extended> a, std::span<const Extended> b, char field_separator,
                                   char decimal_separator) {
    std::ostringstream out;
    out << coefficient_table_header(field_separator) << '\n';
    write_coefficient_rows(out, a, b, 0, static_cast<int>(a.size()) - 1, field_separator, decimal_separator);
    return out.str();
}
