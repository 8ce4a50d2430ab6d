#pragma once
// The symmetry choice: a mode change starts over (results and table discarded, time grid of the
// new entry range drawn, hint shown, time limit set). mode_hint gives the five hint lines.
#include <string>
#include <vector>

std::vector<std::string> mode_hint(int mode);
