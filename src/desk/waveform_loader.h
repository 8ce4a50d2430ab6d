#pragma once
// The waveform window (desk/waveform_module.h) from the module oberton-waveform.so, loaded at the
// window's first use and kept loaded (desk/module_loader.h says where it is looked for).
#include <memory>
#include <string>
#include <vector>

#include "desk/waveform_module.h"

// Where the module is looked for: beside the program and at the installed place, unless a test
// named other paths (an empty list: the program's own places again).
std::vector<std::string> waveform_module_paths();
void use_waveform_module_paths(std::vector<std::string> paths);

// A test that links the window itself makes it through entry instead of the module (nullptr: the
// module again).
void use_built_in_waveform_window(WaveformWindowEntry entry);

struct LoadedWaveformWindow {
    std::unique_ptr<AnalysisWindow> window;  // nullptr when the module could not be loaded
    std::string failure;                     // then why, in German
};

// A new window, its numbers with decimal_separator, from the first of paths that loads.
LoadedWaveformWindow load_waveform_window(char decimal_separator,
                                          const std::vector<std::string>& paths = waveform_module_paths());
