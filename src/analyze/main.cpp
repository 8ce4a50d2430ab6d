// oberton-analyze: see analyze/analyze.h.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "analyze/analyze.h"

// Redirecting standard output alone leaves the last argument unchanged, because isatty looks at
// standard error; argv[0] is not passed on.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return run_analyze(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
