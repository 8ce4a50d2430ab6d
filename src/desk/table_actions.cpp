// The point table's own actions, the handlers of the action table (desk/actions.h): a table file
// opened (read and checked whole by model/table_file.h before anything changes, then drawn as the
// graph button draws) or saved (model/file_access.h: a failed save leaves the old file whole),
// rows pasted from the clipboard (model/paste.h), undo and redo of every change of mode, table and
// field texts (model/history.h), and Esc, which gives a field back its last accepted text.
#include <QClipboard>
#include <QGuiApplication>

#include "desk/actions.h"
#include "desk/desk.h"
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
}

void Desk::undo_action(const ActionCall&) {
    if (const std::optional<Snapshot> before = history_.undo()) show_restored(*before);
}

void Desk::redo_action(const ActionCall&) {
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
    if (!path) path = ask_file_name({FileDialogKind::Open, "Punkte laden", table_filter, "", file_folder_});
    if (path) load_points(*path);
}

void Desk::save_action(const ActionCall& call) {
    std::optional<std::string> path = call.argument;
    if (!path)
        path = ask_file_name({FileDialogKind::Save, "Punkte speichern", table_filter, table_suffix, file_folder_});
    if (path) save_points(*path);
}

void Desk::load_points(const std::string& path) {
    const FileReading file = read_file(path);
    if (!file.read()) {
        MessageDlg(message_text(file, shown_name(path)), TMsgDlgType::mtError);
        return;
    }
    const TableFileReading reading = read_table_text(file.contents);
    if (!reading.accepted()) {
        MessageDlg(message_text(*reading.fault, form_.sep), TMsgDlgType::mtError);
        return;
    }
    file_folder_ = folder_of(path);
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
    table_changed();
    form_.BgraphClick();
}

void Desk::save_points(const std::string& path) {
    // What the fields show is what the file holds; a rejected text saves nothing.
    if (!form_.take_pending_entry()) return;
    const FileSaving saving = save_table_file(path, table_file_text(form_.state));
    if (!saving.saved) {
        MessageDlg(message_text(saving, shown_name(path)), TMsgDlgType::mtError);
        return;
    }
    file_folder_ = folder_of(path);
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
