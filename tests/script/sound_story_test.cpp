// The signal as sound: "sound FILE [N] [F0] [SECONDS]" writes the WAV file of the computed signal
// or its partial sum and reports it; wrong arguments are errors of the script; a file that cannot
// be written is the window's box; the dialog "Anhören ..." says what the Nyquist frequency leaves
// out and whether there is an audio device, and saves through its file dialog. The module that
// plays is loaded by the dialog only; the programs do not link Qt Multimedia.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/sound_dialog.h"
#include "desk/sound_loader.h"
#include "fourier/sound.h"
#include "result_stories.h"
#include "runtime/wav.h"
#include "testing/dialog_answers.h"
#include "testing/files.h"
#include "testing/wav_reader.h"

namespace {

// The sound line of a run, or an empty object.
QJsonObject sound_line(const std::vector<QJsonObject>& lines) {
    for (const QJsonObject& line : lines)
        if (line.contains("sound")) return line["sound"].toObject();
    return {};
}

TEST(SoundStory, TheDriverWritesTheFileAndReportsIt) {
    struct Case {
        std::string arguments;  // after the file
        const char* name;
        SoundChoice choice;
        int harmonics;
        int left_out;  // -1: null
    };
    const Case cases[] = {
        {"", "klang.wav", {0, 220, 2}, 109, -1},
        {" 0", "klang.wav", {0, 220, 2}, 109, -1},
        {" 200 220", "klang.wav", {200, 220, 2}, 109, 91},
        {" 5 240 0.5", "klang.wav", {5, 240, 0.5}, 5, 0},
        {" 1000 20 0.1", "klang mit blank.wav", {1000, 20, 0.1}, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        TempFolder folder;
        const std::string path = folder / c.name;
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, square_wave_computed);
        out.str("");
        run_lines(session, "sound \"" + path + "\"" + c.arguments + "\n");
        const std::vector<QJsonObject> lines = parse_json_lines(out.str());
        ASSERT_EQ(lines.size(), 1u) << out.str();
        const QJsonObject sound = sound_line(lines);
        EXPECT_EQ(sound["file"].toString().toStdString(), path);
        EXPECT_EQ(sound["harmonics"].toInt(), c.harmonics);
        if (c.left_out < 0)
            EXPECT_TRUE(sound["left_out"].isNull());
        else
            EXPECT_EQ(sound["left_out"].toInt(-1), c.left_out);
        const std::size_t count = sound_sample_count(c.choice.seconds);
        EXPECT_EQ(sound["samples"].toInteger(), static_cast<qint64>(count));
        // The file is the core's sound of the computed table, header and samples.
        const std::string bytes = read_bytes(path);
        EXPECT_EQ(bytes, float_wav_bytes(make_sound(session.form().state, c.choice).samples, sound_rate));
        const WavFile wav = read_wav(bytes);
        ASSERT_TRUE(wav.whole);
        EXPECT_EQ(wav.samples.size(), count);
    }
}

TEST(SoundStory, WrongArgumentsAreErrorsOfTheScript) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"sound", "sound needs a file name"},
        {"sound a.wav 1001", "sound: '1001' is not a whole number from 0 to 1000"},
        {"sound a.wav -1", "sound: '-1' is not a whole number from 0 to 1000"},
        {"sound a.wav x", "sound: 'x' is not a whole number from 0 to 1000"},
        {"sound a.wav 5 19", "sound: '19' is not a whole number from 20 to 2000"},
        {"sound a.wav 5 2001", "sound: '2001' is not a whole number from 20 to 2000"},
        {"sound a.wav 5 220.5", "sound: '220.5' is not a whole number from 20 to 2000"},
        {"sound a.wav 5 220 0.05", "sound: '0.05' is not a number of seconds from 0.1 to 10"},
        {"sound a.wav 5 220 10.5", "sound: '10.5' is not a number of seconds from 0.1 to 10"},
        {"sound a.wav 5 220 2,5", "sound: '2,5' is not a number of seconds from 0.1 to 10"},
        {"sound a.wav 5 220 2 7", "sound: '7' after N F0 SECONDS"},
        {"sound \"a.wav", "sound: the quotation mark before the file name is not closed"},
        {"sound \"a.wav\"5", "sound: '5' after the file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptRun run = play(square_wave_computed + c.line + "\n");
        EXPECT_EQ(run.status, 2);
        const int line = static_cast<int>(text_lines(square_wave_computed).size()) + 1;
        EXPECT_EQ(run.error, "oberton-script: line " + std::to_string(line) + ": " + c.error + "\n");
        EXPECT_TRUE(sound_line(run.lines).isEmpty());
    }
}

// A name taken by a folder, or in a folder that is not there: the window's box naming the file,
// no report of a sound, and the script goes on.
TEST(SoundStory, AFileThatCannotBeWrittenIsTheBoxNamingIt) {
    TempFolder folder;
    const std::string path = folder / "missing" + "/klang.wav";
    const ScriptRun run = play(square_wave_computed + "sound " + path + "\ndump\n");
    EXPECT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(run.boxes()[0]["type"].toString(), "error");
    const std::string text = run.boxes()[0]["text"].toString().toStdString();
    EXPECT_TRUE(text.starts_with("Die WAV-Datei konnte nicht in „" + path + "“ gespeichert werden")) << text;
    EXPECT_TRUE(sound_line(run.lines).isEmpty());
    EXPECT_TRUE(names_in(folder.path).empty());
}

template <class W>
W* child(QWidget* dialog, const QString& text = {}) {
    for (W* w : dialog->findChildren<W*>())
        if (text.isEmpty() || QString(w->text()).remove('&') == text) return w;
    return nullptr;
}

QString label_text(QWidget* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
}

// The dialog of the window: German, the signal at 220 Hz offered, the harmonics the Nyquist
// frequency leaves out said for the choice, the audio device's state, and a WAV file saved through
// its file dialog ("oberton.wav" offered), the very file the driver writes for that choice.
TEST(SoundStory, TheDialogSaysWhatIsLeftOutAndSaves) {
    TempFolder folder;
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed);
    session.answers().result_dialogs = {};  // the real dialogs, answered below like a user
    use_sound_module_paths({OBERTON_SOUND_MODULE});
    const LoadedSound module = load_sound_output({OBERTON_SOUND_MODULE});
    ASSERT_TRUE(module.output) << module.failure;
    const std::string device = module.output->device_name();

    QString title, offered_name, left_out_signal, left_out_partial, device_text;
    int offered_F0 = 0;
    bool play_enabled = true;
    const DialogAnswers answers([&](QWidget* window) {
        if (auto* files = qobject_cast<QFileDialog*>(window)) {
            offered_name = files->selectedFiles().value(0).section('/', -1);
            choose_file(files, folder / "klang.wav");
            return true;
        }
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog == nullptr || dialog->windowTitle() != "Anhören") return false;
        title = dialog->windowTitle();
        for (QSpinBox* box : dialog->findChildren<QSpinBox*>())
            if (box->suffix() == " Hz") offered_F0 = box->value();
        left_out_signal = label_text(dialog, "harmonics");
        device_text = label_text(dialog, "device");
        play_enabled = child<QPushButton>(dialog, "Abspielen")->isEnabled();
        child<QRadioButton>(dialog, "Teilsumme S_N")->setChecked(true);
        for (QSpinBox* box : dialog->findChildren<QSpinBox*>()) box->setValue(box->suffix() == " Hz" ? 220 : 200);
        dialog->findChild<QDoubleSpinBox*>()->setValue(0.5);
        left_out_partial = label_text(dialog, "harmonics");
        child<QPushButton>(dialog, "Speichern ...")->click();
        dialog->reject();
        return true;
    });
    run_action(session.desk(), *action_of_command("sound"), {});
    use_sound_module_paths({});

    EXPECT_EQ(title, "Anhören");
    EXPECT_EQ(offered_F0, 220);
    EXPECT_EQ(offered_name, "oberton.wav");
    EXPECT_TRUE(left_out_signal.contains("n = 109")) << left_out_signal.toStdString();
    EXPECT_TRUE(left_out_partial.startsWith("91 von 200 Harmonischen")) << left_out_partial.toStdString();
    if (device.empty()) {
        EXPECT_EQ(device_text.toStdString(), no_device_text);
        EXPECT_FALSE(play_enabled);
    } else {
        EXPECT_EQ(device_text.toStdString(), "Audioausgabe: " + device);
        EXPECT_TRUE(play_enabled);
    }
    EXPECT_EQ(read_bytes(folder / "klang.wav"),
              float_wav_bytes(make_sound(session.form().state, {200, 220, 0.5}).samples, sound_rate));
    EXPECT_EQ(out.str(), "");  // no box
}

// Without the module the dialog says so, cannot play, and still saves.
TEST(SoundStory, WithoutTheModuleTheDialogStillSaves) {
    TempFolder folder;
    write_bytes(folder / "oberton-sound.so", "no library");
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed);
    session.answers().result_dialogs = {};
    for (const std::string& module : {folder / "missing.so", folder / "oberton-sound.so"}) {
        SCOPED_TRACE(module);
        use_sound_module_paths({module});
        QString device_text;
        bool play_enabled = true;
        const DialogAnswers answers([&](QWidget* window) {
            if (auto* files = qobject_cast<QFileDialog*>(window)) {
                choose_file(files, folder / "klang.wav");
                return true;
            }
            auto* dialog = qobject_cast<QDialog*>(window);
            if (dialog == nullptr) return false;
            device_text = label_text(dialog, "device");
            play_enabled = child<QPushButton>(dialog, "Abspielen")->isEnabled();
            child<QPushButton>(dialog, "Speichern ...")->click();
            dialog->reject();
            return true;
        });
        run_action(session.desk(), *action_of_command("sound"), {});
        use_sound_module_paths({});
        EXPECT_TRUE(device_text.startsWith("Die Tonausgabe konnte nicht geladen werden")) << device_text.toStdString();
        EXPECT_FALSE(play_enabled);
        EXPECT_EQ(read_bytes(folder / "klang.wav"),
                  float_wav_bytes(make_sound(session.form().state, {0, 220, 2}).samples, sound_rate));
        std::filesystem::remove(folder / "klang.wav");
    }
}

}  // namespace
