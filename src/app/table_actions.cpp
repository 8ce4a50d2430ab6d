// The point table's own actions, the handlers of the action table (app/actions.h): a table file
// opened (read and checked whole by model/table_file.h before anything changes, then drawn as the
// graph button draws) or saved (model/file_access.h: a failed save leaves the old file whole),
// rows pasted from the clipboard (model/paste.h), undo and redo of every change of mode, table and
// field texts (model/history.h), and Esc, which gives a field back its last accepted text.
#include <memory>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/actions.h"
#include "app/form.h"
#include "drawing/signal_graph.h"
#include "model/entry_rules.h"
#include "model/file_access.h"
#include "model/paste.h"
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

// A file name as the boxes show it: its bytes decoded as the system decodes file names.
std::string shown_name(const std::string& path) { return to_std(QFile::decodeName(QByteArray::fromStdString(path))); }

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::array<std::string, 24> field_texts(const TForm1& form) {
    std::array<std::string, 24> texts;
    for (std::size_t i = 0; i < point_count; ++i) {
        texts[i] = form.E_t[i]->Text();
        texts[i + point_count] = form.E_U[i]->Text();
    }
    return texts;
}

// The row of an entry field, or -1.
int row_of(const TForm1& form, const TEdit* field) {
    for (std::size_t i = 0; i < point_count; ++i)
        if (form.E_t[i] == field || form.E_U[i] == field) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- undo history ---------------------------------------------------------------------------

void TForm1::record_step() {
    const Snapshot now = snapshot_of(state, field_texts(*this));
    // last_point is what the last check found: a check that set nothing else changed no table and
    // is no step of its own (and undo discards the check with the results anyway).
    Snapshot before = recorded_;
    before.last_point = now.last_point;
    if (history.size() > 0 && before == now) return;
    history.record(now);
    recorded_ = now;
}

void TForm1::show_unchecked_table(const std::array<std::string, 24>& texts) {
    // Mode and table are new and unchecked: the results go and nothing may be computed, as after a
    // change of the symmetry.
    RGAnzeige->SetEnabled(false);
    Bstart->SetEnabled(false);
    erase_chart_area();
    clear_result_area();
    RGSymm->SetItemIndex(state.symm_mode);
    MSymm->SetColor(clLime);
    MSymm->SetLines(mode_hint(state.symm_mode));
    MPunkte->SetColor(clRed);
    draw_time_grid(Canvas, state.symm_mode);
    for (std::size_t i = 0; i < point_count; ++i) {
        E_t[i]->SetText(texts[i]);
        E_U[i]->SetText(texts[i + point_count]);
    }
}

void TForm1::show_restored(const Snapshot& snapshot) {
    restore(state, snapshot);
    recorded_ = snapshot;
    show_unchecked_table(snapshot.texts);
}

void TForm1::undo_action(const ActionCall&) {
    if (const std::optional<Snapshot> before = history.undo()) show_restored(*before);
}

void TForm1::redo_action(const ActionCall&) {
    if (const std::optional<Snapshot> after = history.redo()) show_restored(*after);
}

// ---- Esc ------------------------------------------------------------------------------------

void TForm1::escape_action(const ActionCall&) {
    // The field shows its last accepted text again, without a leave and without a box: a user who
    // typed a bad value can always get out of the field.
    auto* field = dynamic_cast<TEdit*>(focus.current());
    if (field == nullptr) return;
    field->SetText(field->AcceptedText());
    field->selectAll();
}

// ---- files ----------------------------------------------------------------------------------

void TForm1::load_action(const ActionCall& call) {
    std::optional<std::string> path = call.argument;
    if (!path) path = ask_file_name({FileDialogKind::Open, "Punkte laden", table_filter, "", file_folder_});
    if (path) load_points(*path);
}

void TForm1::save_action(const ActionCall& call) {
    std::optional<std::string> path = call.argument;
    if (!path)
        path = ask_file_name({FileDialogKind::Save, "Punkte speichern", table_filter, table_suffix, file_folder_});
    if (path) save_points(*path);
}

void TForm1::load_points(const std::string& path) {
    const FileReading file = read_file(path);
    if (!file.read()) {
        MessageDlg(message_text(file, shown_name(path)), TMsgDlgType::mtError);
        return;
    }
    const TableFileReading reading = read_table_text(file.contents);
    if (!reading.accepted()) {
        MessageDlg(message_text(*reading.fault, sep), TMsgDlgType::mtError);
        return;
    }
    file_folder_ = folder_of(path);
    // Drawn as by the graph button, whose click takes the focus out of a field first: a field left
    // after the drawing would discard it again. What was typed there goes with the old table.
    if (auto* field = dynamic_cast<TEdit*>(focus.current())) {
        field->SetText(field->AcceptedText());
        focus.move_to(Bgraph);
    }
    // The mode chosen and the rows entered as if typed, one step of the history; then the graph
    // button's check and drawing, with its boxes where the points break its rules.
    load_table(state, reading.table);
    show_unchecked_table(point_texts(state, sep));
    record_step();
    BgraphClick();
}

bool TForm1::take_pending_entry() {
    // A field still being edited is read as leaving it would read it, so that the file holds what
    // the fields show. A rejected text keeps the field and its box, and nothing is saved.
    auto* field = dynamic_cast<TEdit*>(focus.current());
    if (field == nullptr || field->Text() == field->AcceptedText()) return true;
    e_exit(*field);
    return field->Text() == field->AcceptedText();
}

void TForm1::save_points(const std::string& path) {
    if (!take_pending_entry()) return;
    const FileSaving saving = save_table_file(path, table_file_text(state));
    if (!saving.saved) {
        MessageDlg(message_text(saving, shown_name(path)), TMsgDlgType::mtError);
        return;
    }
    file_folder_ = folder_of(path);
}

// ---- paste ----------------------------------------------------------------------------------

void TForm1::paste_action(const ActionCall&) {
    auto* field = dynamic_cast<TEdit*>(focus.current());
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
    CalcState pasted = state;
    const PasteOutcome outcome = paste_rows(pasted, field != nullptr ? row_of(*this, field) : 0, parse.rows);
    if (outcome.stop == PasteStop::NoRoom) {
        MessageDlg(message_text(outcome, sep), TMsgDlgType::mtError);
        return;
    }
    // The table changes as if the rows were typed: the results go, the fields show the table, and
    // the rows before a refused number stay.
    RGAnzeige->SetEnabled(false);
    clear_result_area();
    Bstart->SetEnabled(false);
    erase_chart_area();
    state = pasted;
    show_points();
    record_step();
    if (outcome.stop != PasteStop::Done)
        MessageDlg(message_text(outcome, sep),
                   outcome.stop == PasteStop::ZeroDenominator ? TMsgDlgType::mtGeneral : TMsgDlgType::mtError);
}

// ---- context menu and drop ------------------------------------------------------------------

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // A right click outside the fields and lists (they have their own menus).
    std::unique_ptr<QMenu> menu(make_action_menu(*this));
    menu->exec(event->globalPos());
}

namespace {

// The first local file of a drag, as bytes of the file system; empty when there is none.
std::string dropped_file(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return QFile::encodeName(url.toLocalFile()).toStdString();
    return {};
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_file(event->mimeData()).empty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::string path = dropped_file(event->mimeData());
    if (path.empty()) return;
    event->acceptProposedAction();
    // Opened once the drop is over: its boxes must not hold the program the file came from.
    QTimer::singleShot(0, this, [this, path] {
        run_guarded([&] { load_points(path); });
        update();
    });
}
