/*
 * Builds a modal dialog, runs it and writes its last settings back into the caller's choice. One
 * lambda turns the widgets into a SoundChoice, so the harmonics text, playing, saving and the
 * final result all work from the same values. The sound output is obtained before the dialog is
 * shown, because it decides the device text and whether playing is possible; saving depends on
 * neither.
 */
#include "desk/sound_dialog.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "desk/result_dialogs.h"
#include "desk/sound_loader.h"
#include "platform/answers.h"

std::string harmonics_text(const SoundChoice& choice) {
    const int audible = highest_harmonic_below_nyquist(choice.F0);
    const std::string K = std::to_string(audible);
    // N == 0 stands for the whole signal and must be handled first, since 0 would also pass the
    // next test. With 54 audible harmonics, N = 54 reports that all 54 are heard, and N = 60
    // reports 60 - 54 = 6 of 60 left out, with n = 1 to 54 sounding.
    if (choice.N == 0)
        return "Das Signal erklingt bis zur Harmonischen n = " + K +
               ", der höchsten unter der Nyquist-Frequenz von 24 kHz; die höheren fehlen.";
    if (choice.N <= audible) return "Alle " + std::to_string(choice.N) + " Harmonischen liegen unter 24 kHz.";
    return std::to_string(choice.N - audible) + " von " + std::to_string(choice.N) +
           " Harmonischen liegen bei oder über der Nyquist-Frequenz von 24 kHz und werden weggelassen (es erklingen n "
           "= 1 bis " +
           K + ").";
}

void show_sound_dialog(QWidget* parent, SoundChoice& choice, const SoundDialogWork& work) {
    // A program without a user answers the dialog at once, as a cancel.
    if (const UserAnswers* answers = user_answers(); answers != nullptr && answers->result_dialogs) return;
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Anhören"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* signal = new QRadioButton(QStringLiteral("Signal"));
    auto* partial = new QRadioButton(QStringLiteral("Teilsumme S_N"));
    auto* kind = new QButtonGroup(&dialog);
    kind->addButton(signal);
    kind->addButton(partial);
    auto* order = new QSpinBox;
    // Each range is set before its value: a spin box clamps a value to its current range, and Qt's
    // default maximum of 99 would cut a frequency of 440 to 99.
    order->setRange(1, max_sound_order);
    order->setValue(choice.N > 0 ? choice.N : harmonic_count);
    order->setPrefix(QStringLiteral("N = "));
    (choice.N > 0 ? partial : signal)->setChecked(true);
    auto* partial_row = new QHBoxLayout;
    partial_row->addWidget(partial);
    partial_row->addWidget(order);
    partial_row->addStretch();
    layout->addWidget(signal);
    layout->addLayout(partial_row);

    auto* form = new QFormLayout;
    auto* frequency = new QSpinBox;
    frequency->setRange(min_sound_frequency, max_sound_frequency);
    frequency->setValue(choice.F0);
    frequency->setSuffix(QStringLiteral(" Hz"));
    form->addRow(QStringLiteral("Grundfrequenz F0:"), frequency);
    auto* seconds = new QDoubleSpinBox;
    seconds->setRange(min_sound_seconds, max_sound_seconds);
    seconds->setDecimals(1);
    seconds->setSingleStep(0.5);
    seconds->setValue(choice.seconds);
    seconds->setSuffix(QStringLiteral(" s"));
    form->addRow(QStringLiteral("Dauer:"), seconds);
    layout->addLayout(form);

    auto* harmonics = new QLabel;
    harmonics->setObjectName(QStringLiteral("harmonics"));
    harmonics->setWordWrap(true);
    layout->addWidget(harmonics);
    auto* device = new QLabel;
    device->setObjectName(QStringLiteral("device"));
    device->setWordWrap(true);
    layout->addWidget(device);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* play = buttons->addButton(QStringLiteral("&Abspielen"), QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton(QStringLiteral("&Speichern ..."), QDialogButtonBox::ActionRole);
    // Close has the reject role and so ends exec(); the two action buttons leave the dialog open.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Reads the widgets at the moment of the call; the order counts only while the partial sum is
    // checked, otherwise N is 0.
    const auto chosen = [&] {
        return SoundChoice{partial->isChecked() ? order->value() : 0, frequency->value(), seconds->value()};
    };
    const auto show_harmonics = [&] {
        order->setEnabled(partial->isChecked());
        harmonics->setText(QString::fromStdString(harmonics_text(chosen())));
    };
    QObject::connect(kind, &QButtonGroup::buttonToggled, &dialog, show_harmonics);
    QObject::connect(order, &QSpinBox::valueChanged, &dialog, show_harmonics);
    QObject::connect(frequency, &QSpinBox::valueChanged, &dialog, show_harmonics);
    // Called once by hand, as the starting values were set before the connections and have
    // triggered nothing.
    show_harmonics();

    // The module, and with it Qt Multimedia, first loaded here.
    LoadedSound sound = load_sound_output();
    // Stays empty both without the module and without a device, so this one string decides below
    // whether playing is enabled.
    std::string device_name;
    if (!sound.output) {
        device->setText(QStringLiteral("Die Tonausgabe konnte nicht geladen werden – der Klang kann nur gespeichert "
                                       "werden.\n") +
                        QString::fromStdString(sound.failure));
    } else if ((device_name = sound.output->device_name()).empty()) {
        device->setText(QString::fromUtf8(no_device_text));
    } else {
        device->setText(QStringLiteral("Audioausgabe: ") + QString::fromStdString(device_name));
    }
    play->setEnabled(!device_name.empty());
    if (sound.output) {
        // The button's label returns to its first text only through this callback; the click
        // handler that stops the sound does not change it.
        sound.output->stopped = [play] { play->setText(QStringLiteral("&Abspielen")); };
        QObject::connect(play, &QPushButton::clicked, &dialog, [&] {
            if (sound.output->playing()) {
                sound.output->stop();
                return;
            }
            // The sound is made anew from the current settings at each start, so a change during
            // playing is heard only at the next one.
            if (sound.output->play(work.make(chosen()).samples, sound_rate))
                play->setText(QStringLiteral("An&halten"));
            else
                device->setText(QStringLiteral("Die Audioausgabe hat den Klang nicht angenommen."));
        });
    }
    QObject::connect(save, &QPushButton::clicked, &dialog, [&] { work.save(chosen()); });
    {
        const KeepFocus keep;
        dialog.exec();
    }
    if (sound.output) {
        // The callback is dropped before stop(), so that ending the sound here no longer reaches
        // into the closed dialog's button.
        sound.output->stopped = nullptr;
        sound.output->stop();
    }
    // Runs however the dialog was closed; the widgets are still alive because dialog is a local of
    // this function.
    choice = chosen();
}
