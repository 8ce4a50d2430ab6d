#pragma once
// The program's own modules (oberton-sound.so, oberton-waveform.so): each looked for beside the
// program (the build tree) and at its installed place (lib/<arch>/oberton beside the program's bin
// folder), never on a search path or from the environment, loaded at its first use and kept
// loaded.
#include <functional>
#include <string>
#include <vector>

// Where the module named name is looked for, in this order.
std::vector<std::string> module_paths(const char* name);

// A module's entry as found, cast to its own type by the caller.
using ModuleFunction = void (*)();

// Loads the first of paths that is a file and has the function entry, and hands that function to
// take; a module whose entry take refuses (false: built for another version) is passed over.
// Returns "" once take accepted one, otherwise why none was taken, in German.
std::string load_module(const std::vector<std::string>& paths, const char* entry,
                        const std::function<bool(ModuleFunction function)>& take);
