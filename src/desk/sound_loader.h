#pragma once
// The module that plays sound (sound/sound_output.h), loaded at its first use and kept loaded: it
// is looked for beside the program (the build tree) and at its installed place (lib/<arch>/oberton
// beside the program's bin folder), nowhere else.
#include <memory>
#include <string>
#include <vector>

#include "sound/sound_output.h"

// Where the module is looked for, in this order: beside the program and at the installed place,
// unless a test named other paths.
std::vector<std::string> sound_module_paths();
// A test's choice of the paths (an empty list: the program's own places again).
void use_sound_module_paths(std::vector<std::string> paths);

struct LoadedSound {
    std::unique_ptr<SoundOutput> output;  // nullptr when the module could not be loaded
    std::string failure;                  // then why, in German
};

// A new output from the first of paths that loads. The module loaded stays loaded.
LoadedSound load_sound_output(const std::vector<std::string>& paths = sound_module_paths());
