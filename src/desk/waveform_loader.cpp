/*
 * Makes the waveform window either through an entry linked into the program or through the
 * module's entry found by the shared loader; both routes use the same lambda to create and own the
 * window.
 */
#include "desk/waveform_loader.h"

#include "desk/module_loader.h"

namespace {
std::vector<std::string>& chosen_paths() {
    static std::vector<std::string> paths;
    return paths;
}
WaveformWindowEntry built_in = nullptr;
}  // namespace

void use_waveform_module_paths(std::vector<std::string> paths) { chosen_paths() = std::move(paths); }

void use_built_in_waveform_window(WaveformWindowEntry entry) { built_in = entry; }

std::vector<std::string> waveform_module_paths() {
    if (!chosen_paths().empty()) return chosen_paths();
    return module_paths("oberton-waveform.so");
}

LoadedWaveformWindow load_waveform_window(char decimal_separator, const std::vector<std::string>& paths) {
    LoadedWaveformWindow loaded;
    // Returns false when the entry gives no window, as the module's entry does for a version other
    // than its own.
    const auto make = [&](WaveformWindowEntry entry) {
        loaded.window.reset(entry(waveform_window_version, decimal_separator));
        return loaded.window != nullptr;
    };
    // A built-in entry takes precedence, and paths is then not looked at.
    if (built_in != nullptr) {
        make(built_in);
        return loaded;
    }
    loaded.failure = load_module(paths, waveform_window_entry, [&](ModuleFunction function) {
        return make(reinterpret_cast<WaveformWindowEntry>(function));
    });
    return loaded;
}
