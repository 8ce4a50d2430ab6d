#pragma once
// The desk: what the window offers beyond the described form, beside it. It holds the form and
// calls its public operations; the form tells it only when its table changed, its graph was
// erased or it is about to close (DeskNotices).
//
// Its actions stand in one table (desk/actions.h), reached by the context menu, a shortcut and the
// driver: the point table's own (desk/table_actions.cpp: open and save it as a file, the file it
// came from or went to shown in the title and asked about before closing over unsaved changes,
// the files opened last, paste rows, undo and redo every change of mode, table and fields, Esc in
// a field) and the results' (desk/result_actions.cpp: the coefficient table copied and exported,
// the window saved as a picture and printed, the partial sum over the graph, the figures). Their
// dialogs are in desk/result_dialogs.h.
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QObject>

#include "app/form.h"
#include "fourier/sound.h"
#include "model/history.h"

class QPageLayout;
class QPaintDevice;
class AnalysisWindow;
struct ActionCall;

class Desk : public QObject, public DeskNotices {
public:
    // Beside form from now on, told of its changes. Its actions reach the window through
    // install_actions (desk/actions.h).
    explicit Desk(TForm1& form);
    ~Desk() override;
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    TForm1& form() { return form_; }

    // --- the point table's actions (desk/table_actions.cpp) ---------------------------------------
    // The handlers of the action table: with the driver's argument, or asking the user.
    void load_action(const ActionCall& call);
    void save_action(const ActionCall& call);
    void save_as_action(const ActionCall& call);
    void paste_action(const ActionCall& call);
    void undo_action(const ActionCall& call);
    void redo_action(const ActionCall& call);
    void escape_action(const ActionCall& call);
    // A row inserted at, or deleted from, the row of the focused field (model/row_edit.h).
    void insert_row_action(const ActionCall& call);
    void delete_row_action(const ActionCall& call);
    bool can_undo() const { return history_.can_undo() || typing_in_field() != nullptr; }
    bool can_redo() const { return history_.can_redo(); }

    // Opens a point-table file: read and checked whole, then mode and table as typed, drawn as the
    // graph button draws; any fault one error box, and the window stays as it was.
    void load_points(const std::string& path);
    // Saves the table, replacing the file only when the whole new one is written; false when
    // nothing was saved (a rejected text in a field, or the file's box).
    bool save_points(const std::string& path);

    // The file the table was opened from or saved to last ("" none), as the file system names it.
    const std::string& current_file() const { return current_file_; }
    // The table differs from that file (never without one).
    bool unsaved_changes() const;
    // The files opened or saved last, newest first, at most max_recent_files, as absolute paths:
    // kept in the application's settings (QSettings) once keep_recent_files was called; without it
    // none are kept or read.
    std::vector<std::string> recent_files() const;
    void keep_recent_files();
    static constexpr std::size_t max_recent_files = 5;

    // --- the results out and over the graph (desk/result_actions.cpp) ----------------------------
    void copy_action(const ActionCall& call);
    void export_action(const ActionCall& call);
    void picture_action(const ActionCall& call);
    void print_action(const ActionCall& call);
    void partial_sum_action(const ActionCall& call);
    void figures_action(const ActionCall& call);
    // The amplitude spectrum in dB (desk/levels_dialog.h), to the driver's N or as the dialog
    // chooses.
    void spectrum_action(const ActionCall& call);
    // The signal or a partial sum as sound (desk/sound_dialog.h); the driver names the file.
    void sound_action(const ActionCall& call);
    // The sound of the results as chosen, written as a WAV file at path, replaced whole; a failure
    // is the box naming the file, and nothing.
    std::optional<Sound> save_sound(const std::string& path, const SoundChoice& choice);

    // --- a waveform from a file (desk/waveform_actions.cpp) ----------------------------------------
    // Opens the waveform window (desk/waveform_window.h) beside this one, made at the first use and
    // kept, raised again later; the driver's file is opened in it, read and computed before the
    // driver goes on.
    void analyze_action(const ActionCall& call);
    // The window, made at the first use from its module (desk/waveform_loader.h); nullptr after
    // the box that says why the module could not be loaded.
    AnalysisWindow* waveform_window();

    // --- help (desk/help.cpp) ----------------------------------------------------------------------
    void help_action(const ActionCall& call);
    void about_action(const ActionCall& call);

    // The coefficient table n = 0 ... 20 as the clipboard gets it (tabs, the locale's separator).
    std::string coefficient_table_for_clipboard() const;
    // The window as the user sees it, controls included.
    QImage window_picture();
    // The window as the user sees it on a page, as large as the page allows, centred across.
    bool paint_window_page(QPaintDevice& page);
    // The window on one page of a PDF file at path (A4 across, or the page given); a file that
    // cannot be written is a box.
    bool print_to_pdf(const std::string& path);
    bool print_to_pdf(const std::string& path, const QPageLayout& layout);
    // The partial sum S_N over the signal graph, N = 1 ... 20; 0 takes it away.
    void show_partial_sum(int N);
    // The N drawn over the graph, 0 when none.
    int partial_sum_order() const { return partial_sum_order_; }

    // --- what the form tells ---------------------------------------------------------------------
    void table_changed() override;
    void graph_erased() override { partial_sum_order_ = 0; }
    bool may_close() override;

private:
    void show_restored(const Snapshot& snapshot);
    // Inserts or deletes (insert false) a row at the focused field's row, one step of the history.
    void edit_row(bool insert);
    // The signal graph drawn again as the graph button drew it (the partial sum gone).
    void redraw_signal_graph(const GraphScale& scale);
    // The entry field holding typed text that is not yet accepted, or nullptr.
    TEdit* typing_in_field() const;
    // The table now belongs to the file at path, which holds what it shows.
    void take_file(const std::string& path);
    // Asks for a file in the save dialog titled title, and saves there.
    void ask_and_save(const char* title);
    // The file dialogs start in path's folder from now on.
    void remember_folder(const std::string& path);
    // Puts path first among the files opened last.
    void remember_file(const std::string& path);
    // The title: the file's name after the described caption, and " *" while the table differs.
    void show_document_title();

    TForm1& form_;
    History history_;
    Snapshot recorded_;        // the state last recorded or restored
    std::string file_folder_;  // where the file dialogs start: the folder of the last file
    std::string current_file_;
    std::string saved_text_;  // the table as its file holds it, in the file's text
    bool recent_kept_ = false;
    int partial_sum_order_ = 0;
    SoundChoice sound_choice_;                         // what the sound dialog showed last
    std::unique_ptr<AnalysisWindow> waveform_window_;  // goes with the main window
};
