#pragma once
// Playing samples through the desktop's audio output, from a module of its own (oberton-sound,
// built with Qt Multimedia): the programs do not link Qt Multimedia, and the module is loaded only
// when sound is first asked for (desk/sound_loader.h). The module and the programs are built
// together; the entry checks the interface's version all the same.
#include <functional>
#include <string>
#include <vector>

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // The name of the desktop's default audio output, "" when there is none.
    virtual std::string device_name() const = 0;
    // Plays mono samples of -1 ... 1 at rate samples a second from their start, in place of what
    // plays; false when they cannot be played (no device).
    virtual bool play(std::vector<float> samples, int rate) = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    // Told in the program's thread when the playing stops: at the end of the samples, or by stop.
    std::function<void()> stopped;
};

inline constexpr int sound_output_version = 1;
// The entry of the module: extern "C" SoundOutput* oberton_sound_output(int version), a new
// output owned by the caller, or nullptr for another version.
inline constexpr const char* sound_output_entry = "oberton_sound_output";
using SoundOutputEntry = SoundOutput* (*)(int version);
