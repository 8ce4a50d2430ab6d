#pragma once
// Answers in place of the user. A program without one (the headless driver, a test) hands the
// window one set of answers; while it is set, the boxes and dialogs it answers do not open. The
// file dialogs are not among them: the driver names its files, and a test answers the real dialog.
#include <functional>
#include <optional>
#include <string>

#include "fourier/figures.h"
#include "fourier/harmonic_levels.h"
#include "fourier/sound.h"
#include "runtime/screen_fit.h"

enum class TMsgDlgType;    // platform/dialogs.h
enum class UnsavedAnswer;  // platform/dialogs.h
namespace waveform {
struct Trace;
struct Series;
}  // namespace waveform

struct UserAnswers {
    // Every message box, answered with OK at once: its type, caption and text. Empty: the boxes
    // open.
    std::function<void(TMsgDlgType type, const std::string& caption, const std::string& text)> message;
    // The dialogs of the results (desk/result_dialogs.h), each answered at once as its default
    // answers (the partial sum the order offered first, the export no file, as a cancel), the
    // figures reported here instead of shown. Empty: the dialogs open.
    std::function<void(const SignalFigures& figures)> result_dialogs;
    // The spectrum dialog (desk/levels_dialog.h), the spectrum to the order asked for reported
    // here instead of shown. Empty: the dialog opens.
    std::function<void(const AmplitudeSpectrum& spectrum)> spectrum;
    // A sound file the driver had written: its name and what is in it.
    std::function<void(const std::string& path, const Sound& sound)> sound_saved;
    // A waveform file the driver had analysed in the waveform window: the file, what it held and
    // the series computed.
    std::function<void(const std::string& file, const waveform::Trace& trace, const waveform::Series& series)> analyzed;
    // The screen start-up sees instead of the real one.
    std::optional<ScreenInfo> screen;
    // The help page, its plain text reported here instead of shown. Empty: the dialog opens.
    std::function<void(const std::string& text)> help;
    // The question before closing over unsaved changes, answered at once: its caption and text.
    // Empty: the box opens.
    std::function<UnsavedAnswer(const std::string& caption, const std::string& text)> unsaved_changes;
};

// Hands the answers over; nullptr gives the window back to the user. They are read where they
// stand, so a change to them counts at once; the caller keeps them alive while they are set.
void answer_for_user(UserAnswers* answers);
// The answers set, or nullptr.
UserAnswers* user_answers();
