/*
 * Puts up the program's modal boxes and file dialog, and turns exceptions from event handlers into
 * boxes. Message boxes and the unsaved-changes question first look for a registered UserAnswers
 * callback and build a Qt box only without one. Each real dialog runs its own event loop, so the
 * widget that had the focus is remembered before and given it back afterwards. File names cross
 * between file-system bytes and Qt strings through QFile's encode and decode calls.
 */
#include "platform/dialogs.h"

#include <exception>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTranslator>

#include "platform/answers.h"
#include "runtime/fp_error.h"

namespace {

// Counts MessageDlg calls, those answered by a callback included; the unsaved-changes question and
// the file dialog leave it unchanged. TFocusOrder compares two readings to see whether a box
// interrupted a click.
unsigned long boxes_shown = 0;
UserAnswers* answers = nullptr;

}  // namespace

// Keeps only the pointer, so the object must outlive its use here; null brings the real boxes
// back.
void answer_for_user(UserAnswers* given) { answers = given; }

UserAnswers* user_answers() { return answers; }

std::string caption_of(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtError: return "Fehler";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtGeneral: return "OBERTON";
    }
    return "";
}

std::string shown_name(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path)).toStdString();
}

unsigned long message_boxes_shown() { return boxes_shown; }

void MessageDlg(const std::string& text, TMsgDlgType type) {
    // Counted before the callback is tried, so a program without a user sees the same
    // interruptions as one with real boxes.
    ++boxes_shown;
    const std::string caption = caption_of(type);
    if (answers != nullptr && answers->message) {
        answers->message(type, caption, text);
        return;
    }
    QMessageBox box;
    box.setIcon(type == TMsgDlgType::mtInformation ? QMessageBox::Information : QMessageBox::Critical);
    box.setWindowTitle(QString::fromStdString(caption));
    // A carriage return starts a new line in the box.
    box.setText(QString::fromStdString(text).replace(QChar('\r'), QChar('\n')));
    box.setStandardButtons(QMessageBox::Ok);
    // The box takes the focus while it is open and leaves none behind when it closes: the
    // control that had it gets it back (a box never counts as leaving a field).
    const QPointer<QWidget> had_focus = QApplication::focusWidget();
    box.exec();
    if (had_focus) {
        had_focus->activateWindow();  // without a window manager nobody else would
        had_focus->setFocus(Qt::OtherFocusReason);
    }
}

UnsavedAnswer ask_unsaved_changes(const std::string& text) {
    // Tested apart from the message callback: an object that sets only one of the two still gets a
    // real box for the other.
    if (answers != nullptr && answers->unsaved_changes) return answers->unsaved_changes(unsaved_changes_caption, text);
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QString::fromUtf8(unsaved_changes_caption));
    box.setText(QString::fromStdString(text).replace(QChar('\r'), QChar('\n')));
    QPushButton* save = box.addButton(QStringLiteral("Speichern"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    const QPointer<QWidget> had_focus = QApplication::focusWidget();
    box.exec();
    if (had_focus) {
        had_focus->activateWindow();
        had_focus->setFocus(Qt::OtherFocusReason);
    }
    // Whatever closed the box other than the first two buttons counts as Cancel, so changes are
    // never discarded without an explicit choice.
    if (box.clickedButton() == save) return UnsavedAnswer::Save;
    if (box.clickedButton() == discard) return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

// Catch clauses are tried in order, so FloatError stands first to show its own text. Whatever the
// handler changed before it threw stays changed. An empty handler throws std::bad_function_call
// and so ends in the internal error box too. The boxes go through MessageDlg and are therefore
// counted, which lets a click that caused an error be stopped.
void run_guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const FloatError& e) {
        MessageDlg(float_error_text(e.kind()), TMsgDlgType::mtGeneral);
    } catch (const std::exception& e) {
        MessageDlg(std::string("Interner Fehler: ") + e.what(), TMsgDlgType::mtGeneral);
    } catch (...) {
        MessageDlg("Interner Fehler", TMsgDlgType::mtGeneral);
    }
}

std::optional<std::string> ask_file_name(const FileDialogRequest& request) {
    const QPointer<QWidget> had_focus = QApplication::focusWidget();
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QFile::decodeName(QByteArray::fromStdString(request.folder)));
    // Qt's German "Alle Dateien (*)" comes with the translations.
    dialog.setNameFilters({QString::fromStdString(request.filter), QFileDialog::tr("All Files (*)")});
    dialog.setMinimumSize(file_dialog_width, file_dialog_height);
    if (!request.name.empty()) dialog.selectFile(QString::fromStdString(request.name));
    // Saving accepts a name that does not exist yet; opening insists on an existing file, and a
    // suffix would have no use there.
    if (request.kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString::fromStdString(request.default_suffix));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Like a message box, the dialog leaves the focus where it was.
    if (had_focus) {
        had_focus->activateWindow();
        had_focus->setFocus(Qt::OtherFocusReason);
    }
    if (!chosen) return std::nullopt;
    // Back to the file system's bytes, the reverse of the decoding used for the folder, so the
    // result can be passed to file functions directly.
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

bool use_german_texts() {
    static QTranslator translator;  // lives as long as the application
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt keeps only a pointer to an installed translator, hence the static one. Texts are looked
    // up when a dialog is built, so this has to run before the first dialog to affect it.
    if (!translator.load(QStringLiteral("qtbase_de"), folder)) return false;
    return QCoreApplication::installTranslator(&translator);
}
