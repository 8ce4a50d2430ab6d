#pragma once
// TForm1, the one window of OBERTON as described. The flow from typed text to drawn spectrum, one
// handler file each, all in app/:
//   entry fields (entry_fields.cpp)  - typed text -> entry rules -> calculation state
//   symmetry choice (symmetry.cpp)   - mode, hint, time limit, cleared table
//   graph button (graph_button.cpp)  - point-set check, completed period, signal graph
//   computation (compute.cpp)        - coefficients, then lists and charts of the chosen form
// The rules and the numbers come from the Qt-free core (runtime/, model/, signal/, fourier/,
// charts/), the drawings from drawing/, the controls from platform/. The window owns the
// controls, the calculation state, the coefficient store, the scale of the graph and the canvas
// the drawings go into; form.cpp lays out and wires.
//
// What goes beyond the described window (files, clipboard, undo, export, print, the partial sum,
// the figures) lives in desk/, which holds the form and calls its public operations. The form
// knows of it only the notices below.
#include <array>
#include <map>
#include <string>

#include <QWidget>

#include "fourier/coefficients.h"
#include "model/state.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/focus_order.h"
#include "signal/scale.h"

inline constexpr int client_width = 1017;
inline constexpr int client_height = 714;

// What the form tells the room beside it (desk/).
class DeskNotices {
public:
    // A change of mode, table or field texts is complete (one step of the undo history).
    virtual void table_changed() = 0;
    // The graph area was erased, and whatever was drawn over the graph with it.
    virtual void graph_erased() = 0;
    // The window is about to close (its end button, the window manager, Alt+F4); false keeps it
    // open.
    virtual bool may_close() = 0;

protected:
    ~DeskNotices() = default;
};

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

    // The routines keep the names the window's description gives them; each says what it is.

    // --- start-up (app/form.cpp) ------------------------------------------------------------
    void create_form();       // the display warnings, then the window set up and shown
    static bool is_96_dpi();  // the screen has 96 logical dots per inch
    void init_main_window();  // title, place, empty table, mode 0, empty lists, time grid
    void BendeClick();        // "Programm  beenden": the window closes
    void Refresh();           // the canvas white again, the window repainted

    // --- entry fields (app/entry_fields.cpp) ------------------------------------------------
    void e_click(TEdit& sender);           // a click in a field: left and entered again, all selected
    void e_exit(TEdit& sender);            // a field left: read into the table
    void e_key(TEdit& sender, char& key);  // a key in a field: Enter moves on like Tab
    void read_entry(TEdit& field);         // the field's text checked and stored, or its error box
    void show_points();                    // the fields show the table's values
    void clear_points();                   // the table emptied, the fields show it
    void clear_result_area();              // the graph area white, the coefficient lists empty
    void erase_chart_area();               // the charts' area white

    // --- symmetry (app/symmetry.cpp) --------------------------------------------------------
    void rgsymmclick();  // a symmetry chosen: the mode set, the table cleared, its hint and grid

    // --- graph (app/graph_button.cpp) -------------------------------------------------------
    void BgraphClick();            // "Graph von  U ( t )  zeichnen"
    void check_and_draw_signal();  // the point-set check, then the period drawn when it passes

    // --- computation and display (app/compute.cpp) -----------------------------------------
    void BstartClick();        // "Berechnung der F-Koeffizienten": computed, then shown
    void anzeige_click();      // another display form chosen: shown again
    void show_coefficients();  // list then chart, by RGAnzeige's item

    // --- what the desk calls ------------------------------------------------------------------
    // The desk beside the form, told of its changes; nullptr: none.
    void set_desk(DeskNotices* desk) { desk_ = desk; }
    // Computed coefficients are shown. The display choice is enabled while they are, and also
    // after a leave that a zero denominator ended: a click on it shows them again.
    bool has_results() const { return results_; }
    // The shown results go: the lists, the charts and the graph area erased, the display choice
    // and the computation disabled until a check accepts the table again.
    void discard_results();
    // The texts the 24 entry fields show now.
    FieldTexts field_texts() const;
    // The window for a mode and table just put into the state and not yet checked: results
    // discarded, the mode's item, hint and time grid, the fields' texts.
    void show_unchecked_table(const FieldTexts& texts);
    // A field still being edited is read as leaving it would read it; false when its text was
    // rejected (the field keeps the focus and its box was shown).
    bool take_pending_entry();
    // The title: the described caption followed by addition ("" the described caption alone).
    void show_title_addition(const std::string& addition);

    // --- names (for the driver) --------------------------------------------------------------
    QWidget* control(const std::string& name) const;
    std::string name_of(const QWidget* control) const;
    const std::map<std::string, QWidget*>& controls() const { return names_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void build_controls();
    void table_changed();
    // The fields show these texts (E_t0 ... E_t11, E_U0 ... E_U11).
    void show_field_texts(const FieldTexts& texts);
    // Computed coefficients are shown, or not, and the display choice enabled with them.
    void show_results(bool shown);
    // The shown results go and the computation is disabled; the display choice is left as it is.
    void erase_results();
    std::map<std::string, QWidget*> names_;
    DeskNotices* desk_ = nullptr;
    bool results_ = false;  // computed coefficients are shown
};
