#pragma once
// The German dialog "Anhören": the signal or its partial sum S_N, the fundamental F0 and the
// seconds; how many harmonics the Nyquist frequency leaves out; "Abspielen" through the desktop's
// audio output (the module of desk/sound_loader.h, loaded at the dialog's first opening) and
// "Speichern ..." as a WAV file. Without an audio device or the module it says so and still saves.
#include <functional>
#include <string>

#include <QWidget>

#include "fourier/sound.h"

struct SoundDialogWork {
    std::function<Sound(const SoundChoice&)> make;  // the samples of a choice
    std::function<void(const SoundChoice&)> save;   // asks for a file and saves the choice's sound
};

// What the dialog says about the harmonics of a choice.
std::string harmonics_text(const SoundChoice& choice);
inline constexpr const char* no_device_text = "Kein Audiogerät gefunden – der Klang kann nur gespeichert werden.";

// Shows the dialog, starting with choice; choice is what it showed last when it closes.
void show_sound_dialog(QWidget* parent, SoundChoice& choice, const SoundDialogWork& work);
