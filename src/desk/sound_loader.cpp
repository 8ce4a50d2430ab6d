/*
 * Finds the sound module through the shared module loader and wraps the output it creates, or the
 * reason for its absence, in a LoadedSound.
 */
#include "desk/sound_loader.h"

#include "desk/module_loader.h"

namespace {
std::vector<std::string>& chosen_paths() {
    static std::vector<std::string> paths;
    return paths;
}
}  // namespace

void use_sound_module_paths(std::vector<std::string> paths) { chosen_paths() = std::move(paths); }

std::vector<std::string> sound_module_paths() {
    if (!chosen_paths().empty()) return chosen_paths();
    return module_paths("oberton-sound.so");
}

LoadedSound load_sound_output(const std::vector<std::string>& paths) {
    LoadedSound loaded;
    loaded.failure = load_module(paths, sound_output_entry, [&](ModuleFunction function) {
        // The entry gets the version expected here; a null output makes the callback return false,
        // reporting this module as unusable.
        loaded.output.reset(reinterpret_cast<SoundOutputEntry>(function)(sound_output_version));
        return loaded.output != nullptr;
    });
    return loaded;
}
