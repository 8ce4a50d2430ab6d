// The point table's own actions, the handlers of the action table (desk/actions.h): a table file
// opened (read and checked whole by model/table_file.h before anything changes, then drawn as the
// graph button draws) or saved (model/file_access.h: a failed save leaves the old file whole),
// rows pasted from the clipboard (model/paste.h), undo and redo of every change of mode, table and
// field texts (model/history.h), and Esc, which gives a field back its last accepted text.
//
// A table opened from or saved to a file is that file's: the title names the file and marks the
// table while it differs from the file, Ctrl+S writes the file again without asking, and closing
// the window over unsaved changes asks first. The files opened and saved last are kept in the
// application's settings for the context menu.
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStringList>

#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/waveform_module.h"
#include "model/entry_rules.h"
#include "model/file_access.h"
#include "model/paste.h"
#include "model/row_edit.h"
#include "model/table_file.h"
#include "platform/dialogs.h"

namespace {

const char* const table_filter = "Punkttabellen (*.obt)";
const char* const table_suffix = "obt";

// The menu's "Punkte einfügen" with no field in focus and no rows on the clipboard: a single
// number has no field to go into.
const char* const no_rows_to_paste =
    "In der Zwischenablage stehen keine Punkte.\r"
    "Ein Punkt ist eine Zeile mit zwei Zahlen, t/T und U(t).\r"
    "Eine einzelne Zahl fügen Sie mit Strg+V in ein Eingabefeld ein.";

// "Zeile einfügen" and "Zeile löschen" without a field in focus: they act on the field's row.
const char* const no_row_chosen = "Bitte zuerst ein Eingabefeld der Zeile wählen.";

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of_file(const std::string& path) { return path.substr(path.rfind('/') + 1); }

const char* const recent_files_key = "recent_files";

// The row of an entry field, or -1.
int row_of(const TForm1& form, const TEdit* field) {
    for (std::size_t i = 0; i < point_count; ++i)
        if (form.E_t[i] == field || form.E_U[i] == field) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- undo history ---------------------------------------------------------------------------

void Desk::show_restored(const Snapshot& snapshot) {
    restore(form_.state, snapshot);
    recorded_ = snapshot;
    form_.show_unchecked_table(snapshot.texts);
    show_document_title();
}

TEdit* Desk::typing_in_field() const {
    auto* field = dynamic_cast<TEdit*>(form_.focus.current());
    return field != nullptr && field->Text() != field->AcceptedText() ? field : nullptr;
}

void Desk::undo_action(const ActionCall& call) {
    // Typing not yet left is undone first, as Esc undoes it; the next undo takes a step back.
    if (typing_in_field() != nullptr) {
        escape_action(call);
        return;
    }
    if (const std::optional<Snapshot> before = history_.undo()) show_restored(*before);
}

void Desk::redo_action(const ActionCall&) {
    // A step restored would overwrite the typing: redo waits until the field is left or given back.
    if (typing_in_field() != nullptr) return;
    if (const std::optional<Snapshot> after = history_.redo()) show_restored(*after);
}

// ---- Esc ------------------------------------------------------------------------------------

void Desk::escape_action(const ActionCall&) {
    // The field shows its last accepted text again, without a leave and without a box: a user who
    // typed a bad value can always get out of the field.
    auto* field = dynamic_cast<TEdit*>(form_.focus.current());
    if (field == nullptr) return;
    field->SetText(field->AcceptedText());
    field->selectAll();
}

// ---- rows -------------------------------------------------------------------------------------

void Desk::insert_row_action(const ActionCall&) { edit_row(true); }

void Desk::delete_row_action(const ActionCall&) { edit_row(false); }

void Desk::edit_row(bool insert) {
    auto* field = dynamic_cast<TEdit*>(form_.focus.current());
    if (field == nullptr) {
        MessageDlg(no_row_chosen, TMsgDlgType::mtInformation);
        return;
    }
    // What was typed in the field counts first; a rejected text keeps its field and changes no row.
    if (!form_.take_pending_entry()) return;
    CalcState edited = form_.state;
    FieldTexts texts = form_.field_texts();
    const int row = row_of(form_, field);
    const RowEdit edit = insert ? insert_row(edited, texts, row, form_.sep) : delete_row(edited, texts, row, form_.sep);
    if (edit.refusal) {
        MessageDlg(message_text(*edit.refusal), TMsgDlgType::mtError);
        return;
    }
    // A change of the table as any other: the results go, the fields show it, one step of undo.
    form_.discard_results();
    form_.state = edited;
    for (std::size_t i = 0; i < point_count; ++i) {
        form_.E_t[i]->SetText(texts[i]);
        form_.E_U[i]->SetText(texts[i + point_count]);
    }
    table_changed();
}

// ---- files ----------------------------------------------------------------------------------

void Desk::load_action(const ActionCall& call) {
    std::optional<std::string> path = call.argument;
    if (!path) path = ask_file_name({FileDialogKind::Open, "Punkte laden", table_filter, "", file_folder_, ""});
    if (path) load_points(*path);
}

void Desk::save_action(const ActionCall& call) {
    // To the table's file once it has one; before that it asks as "Punkte speichern unter ..." does.
    if (call.argument)
        save_points(*call.argument);
    else if (!current_file_.empty())
        save_points(current_file_);
    else
        ask_and_save("Punkte speichern");
}

void Desk::save_as_action(const ActionCall& call) {
    if (call.argument)
        save_points(*call.argument);
    else
        ask_and_save("Punkte speichern unter");
}

void Desk::ask_and_save(const char* title) {
    // The dialog offers the table's own file name where it has one.
    const std::string name = current_file_.empty() ? "" : shown_name(name_of_file(current_file_));
    if (const std::optional<std::string> path =
            ask_file_name({FileDialogKind::Save, title, table_filter, table_suffix, file_folder_, name}))
        save_points(*path);
}

void Desk::load_points(const std::string& path) {
    const FileReading file = read_file(path);
    if (!file.read()) {
        MessageDlg(message_text(file, shown_name(path)), TMsgDlgType::mtError);
        return;
    }
    const TableFileReading reading = read_table_text(file.contents);
    if (!reading.accepted()) {
        MessageDlg(message_text(*reading.fault, form_.sep, shown_name(path)), TMsgDlgType::mtError);
        return;
    }
    file_folder_ = folder_of(path);
    remember_file(path);
    // Drawn as by the graph button, whose click takes the focus out of a field first: a field left
    // after the drawing would discard it again. What was typed there goes with the old table.
    if (auto* field = dynamic_cast<TEdit*>(form_.focus.current())) {
        field->SetText(field->AcceptedText());
        form_.focus.move_to(form_.Bgraph);
    }
    // The mode chosen and the rows entered as if typed, one step of the history; then the graph
    // button's check and drawing, with its boxes where the points break its rules.
    load_table(form_.state, reading.table);
    form_.show_unchecked_table(point_texts(form_.state, form_.sep));
    // The rows typed after the choice erase the graph area (leaving a field does): a table the
    // check refuses leaves it blank, as it would after the typing.
    form_.clear_result_area();
    // The table is the file's from here: a check that removes rows makes it differ.
    take_file(path);
    table_changed();
    form_.BgraphClick();
}

bool Desk::save_points(const std::string& path) {
    // What the fields show is what the file holds; a rejected text saves nothing.
    if (!form_.take_pending_entry()) return false;
    const FileSaving saving = save_table_file(path, table_file_text(form_.state));
    if (!saving.saved) {
        MessageDlg(message_text(saving, shown_name(path)), TMsgDlgType::mtError);
        return false;
    }
    file_folder_ = folder_of(path);
    remember_file(path);
    take_file(path);
    show_document_title();
    return true;
}

// ---- the table's file -----------------------------------------------------------------------

void Desk::take_file(const std::string& path) {
    current_file_ = path;
    saved_text_ = table_file_text(form_.state);
}

bool Desk::unsaved_changes() const { return !current_file_.empty() && table_file_text(form_.state) != saved_text_; }

void Desk::show_document_title() {
    if (current_file_.empty()) return;  // the described caption, untouched
    form_.show_title_addition(" \u2013 " + shown_name(name_of_file(current_file_)) + (unsaved_changes() ? " *" : ""));
}

bool Desk::may_close() {
    bool may = false;
    run_guarded([&] {
        // Text typed into a field and not yet left is a change too: leaving would take it.
        if (current_file_.empty() || (!unsaved_changes() && typing_in_field() == nullptr)) {
            may = true;
            return;
        }
        const std::string text = "Die Punkte in „" + shown_name(name_of_file(current_file_)) +
                                 "“ wurden geändert und noch nicht gespeichert.\r"
                                 "Sollen die Änderungen vor dem Beenden gespeichert werden?";
        switch (ask_unsaved_changes(text)) {
        case UnsavedAnswer::Save: may = save_points(current_file_); break;
        case UnsavedAnswer::Discard: may = true; break;
        case UnsavedAnswer::Cancel: may = false; break;
        }
    });
    // The waveform window goes with the main window.
    if (may && waveform_window_) waveform_window_->close();
    return may;
}

// ---- the files opened last ------------------------------------------------------------------

void Desk::remember_folder(const std::string& path) { file_folder_ = folder_of(path); }

void Desk::keep_recent_files() {
    recent_kept_ = true;
    // The file dialogs start where the last file was.
    if (const std::vector<std::string> files = recent_files(); !files.empty() && file_folder_.empty())
        file_folder_ = folder_of(files.front());
}

std::vector<std::string> Desk::recent_files() const {
    std::vector<std::string> files;
    if (!recent_kept_) return files;
    const QStringList kept = QSettings().value(QString::fromUtf8(recent_files_key)).toStringList();
    for (const QString& file : kept) {
        if (files.size() == max_recent_files) break;
        files.push_back(QFile::encodeName(file).toStdString());
    }
    return files;
}

void Desk::remember_file(const std::string& path) {
    if (!recent_kept_) return;
    const QString file = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
    QSettings settings;
    QStringList kept = settings.value(QString::fromUtf8(recent_files_key)).toStringList();
    kept.removeAll(file);
    kept.prepend(file);
    while (kept.size() > static_cast<qsizetype>(max_recent_files)) kept.removeLast();
    settings.setValue(QString::fromUtf8(recent_files_key), kept);
}

// ---- paste ----------------------------------------------------------------------------------

void Desk::paste_action(const ActionCall&) {
    auto* field = dynamic_cast<TEdit*>(form_.focus.current());
    const PasteParse parse = parse_paste(to_std(QGuiApplication::clipboard()->text()));
    if (parse.shape == PasteShape::OneField) {
        // One number (or any one line that is no point) goes into the field as any paste does.
        if (field != nullptr)
            field->paste();
        else
            MessageDlg(no_rows_to_paste, TMsgDlgType::mtInformation);
        return;
    }
    if (parse.shape == PasteShape::NotABlock) {
        MessageDlg(message_text(parse), TMsgDlgType::mtError);
        return;
    }
    // The rows from the field's row on, or from the first row; a block that does not fit changes
    // nothing.
    CalcState pasted = form_.state;
    const PasteOutcome outcome =
        paste_rows(pasted, field != nullptr ? row_of(form_, field) : 0, parse.rows, parse.first_line);
    if (outcome.stop == PasteStop::NoRoom) {
        MessageDlg(message_text(outcome, form_.sep), TMsgDlgType::mtError);
        return;
    }
    // The table changes as if the rows were typed: the results go, the fields show the table, and
    // the rows before a refused number stay.
    form_.discard_results();
    form_.state = pasted;
    form_.show_points();
    table_changed();
    if (outcome.stop == PasteStop::Done) return;
    MessageDlg(message_text(outcome, form_.sep), TMsgDlgType::mtError);
    // The refused number's field takes the focus (row 0's time field takes none: its value's does).
    const auto row = static_cast<std::size_t>(outcome.row);
    TEdit* refused = outcome.is_time && form_.E_t[row]->Enabled() ? form_.E_t[row] : form_.E_U[row];
    if (form_.focus.move_to(refused)) refused->selectAll();
}
