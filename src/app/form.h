#pragma once
// TForm1, the one window of OBERTON. The flow from typed text to drawn spectrum, one handler file
// each, all in app/:
//   entry fields (entry_fields.cpp)  - typed text -> entry rules -> calculation state
//   symmetry choice (symmetry.cpp)   - mode, hint, time limit, cleared table
//   graph button (graph_button.cpp)  - point-set check, completed period, signal graph
//   computation (compute.cpp)        - coefficients, then lists and charts of the chosen form
// Beside that flow, the point table's own actions (table_actions.cpp): open and save it as a file,
// paste rows, undo and redo every change of mode, table and fields, Esc in a field; they are
// reached through the one table of actions (actions.h) by context menu, shortcut and driver.
// So are the results' actions (result_actions.cpp): the coefficient table copied and exported,
// the window saved as a picture and printed, the partial sum over the graph, the figures.
// The rules and the numbers come from the Qt-free core (runtime/, model/, signal/, fourier/,
// charts/), the drawings from drawing/, the controls from platform/. The window owns the
// controls, the calculation state, the coefficient store, the scale of the graph and the canvas
// the drawings go into; form.cpp lays out and wires.
#include <array>
#include <map>
#include <string>

#include <QWidget>

#include "fourier/coefficients.h"
#include "model/history.h"
#include "model/state.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/focus_order.h"
#include "signal/scale.h"

inline constexpr int client_width = 1017;
inline constexpr int client_height = 714;

struct ActionCall;

class TForm1 : public QWidget {
public:
    TForm1();

    // --- controls -------------------------------------------------------------------------
    std::array<TLabel*, 14> Label{};  // Label1 ... Label13 (index 0 unused)
    TPanel* Panel1 = nullptr;
    std::array<TEdit*, point_count> E_t{};
    std::array<TEdit*, point_count> E_U{};
    TMemo* MPunkte = nullptr;
    TButton* Bgraph = nullptr;
    TRadioGroup* RGSymm = nullptr;
    TMemo* MSymm = nullptr;
    TRadioGroup* RGAnzeige = nullptr;
    TButton* Bstart = nullptr;
    TButton* Bende = nullptr;
    TMemo* Mkoeff1 = nullptr;
    TMemo* Mkoeff2 = nullptr;
    TMemo* Mkoeff3 = nullptr;
    TMemo* Mkoeff4 = nullptr;
    std::array<TMemo*, 4> Mkoeff() const { return {Mkoeff1, Mkoeff2, Mkoeff3, Mkoeff4}; }

    TCanvas Canvas{client_width, client_height};
    TFocusOrder focus;

    // --- state ------------------------------------------------------------------------------
    CalcState state;
    CoefficientStore store;
    GraphScale scale;  // U_max, U_min of the signal graph
    char sep = '.';    // the decimal separator of the user's locale
    bool closed = false;

    // --- start-up (app/form.cpp) ------------------------------------------------------------
    void create_form();
    static bool is_96_dpi();
    void init_main_window();
    void BendeClick();
    void Refresh();  // the canvas white again, the window repainted

    // --- entry fields (app/entry_fields.cpp) ------------------------------------------------
    void e_click(TEdit& sender);
    void e_exit(TEdit& sender);
    void e_key(TEdit& sender, char& key);
    void read_entry(TEdit& field);
    void show_points();
    void clear_points();
    void clear_result_area();
    void erase_chart_area();

    // --- symmetry (app/symmetry.cpp) --------------------------------------------------------
    void rgsymmclick();

    // --- graph (app/graph_button.cpp) -------------------------------------------------------
    void BgraphClick();
    void check_and_draw_signal();

    // --- computation and display (app/compute.cpp) -----------------------------------------
    void BstartClick();
    void anzeige_click();
    void show_coefficients();  // list then chart, by RGAnzeige's item
    // Computed coefficients are shown: the display choice is enabled exactly while they are.
    bool has_results() const { return RGAnzeige->Enabled(); }

    // --- the point table's actions (app/table_actions.cpp) -----------------------------------
    // The handlers of the action table (actions.h): with the driver's argument, or asking the user.
    void load_action(const ActionCall& call);
    void save_action(const ActionCall& call);
    void paste_action(const ActionCall& call);
    void undo_action(const ActionCall& call);
    void redo_action(const ActionCall& call);
    void escape_action(const ActionCall& call);
    bool can_undo() const { return history.can_undo(); }
    bool can_redo() const { return history.can_redo(); }

    // Opens a point-table file: read and checked whole, then mode and table as typed, drawn as
    // the graph button draws; any fault one error box, and the window stays as it was.
    void load_points(const std::string& path);
    // Saves the table, replacing the file only when the whole new one is written.
    void save_points(const std::string& path);
    // The undo history: record_step after every change of mode, table or field texts.
    void record_step();
    History history;

    // --- the results out and over the graph (app/result_actions.cpp) ------------------------
    // The handlers of the action table: copy and export the coefficient table, save and print
    // the window, the partial sum over the graph, the figures of the signal.
    void copy_action(const ActionCall& call);
    void export_action(const ActionCall& call);
    void picture_action(const ActionCall& call);
    void print_action(const ActionCall& call);
    void partial_sum_action(const ActionCall& call);
    void figures_action(const ActionCall& call);

    // The coefficient table n = 0 ... 20 as the clipboard gets it (tabs, the locale's separator).
    std::string coefficient_table_for_clipboard() const;
    // The window as the user sees it, controls included.
    QImage window_picture();
    // The window as the user sees it on a page, as large as the page allows, centred across.
    bool paint_window_page(QPaintDevice& page);
    // The window on one page of a PDF file at path; a file that cannot be written is a box.
    bool print_to_pdf(const std::string& path);
    // The partial sum S_N over the signal graph, N = 1 ... 20; 0 takes it away.
    void show_partial_sum(int N);
    // The signal graph drawn again as the graph button drew it (the partial sum gone).
    void redraw_signal_graph();
    int partial_sum_order = 0;  // the N drawn over the graph, 0 when none

    // --- names (for the driver) --------------------------------------------------------------
    QWidget* control(const std::string& name) const;
    std::string name_of(const QWidget* control) const;
    const std::map<std::string, QWidget*>& controls() const { return names_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void build_controls();
    // The window for a mode and table just put into the state and not yet checked: results
    // discarded, the mode's item, hint and time grid, the fields' texts.
    void show_unchecked_table(const std::array<std::string, 24>& texts);
    void show_restored(const Snapshot& snapshot);
    bool take_pending_entry();
    std::map<std::string, QWidget*> names_;
    Snapshot recorded_;        // the state last recorded or restored
    std::string file_folder_;  // where the file dialogs start: the folder of the last file
};
