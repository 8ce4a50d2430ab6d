#include "app/form.h"

#include <algorithm>
#include <memory>

#include <QCloseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

#include "drawing/signal_graph.h"
#include "platform/dialogs.h"
#include "platform/screen.h"

namespace {

const char* const title_line =
    "    PROGRAMM    OBERTON     von den OBERTON-Entwicklern, Ausgabe für Linux"
    "    Version 08.01    Stand 06.09.15";

const char* const display_warning_1 =
    "Für einen optimalen Betrieb des Programms  OBERTON\r"
    "ist die folgende Einstellung für die Anzeige erforderlich:\r"
    "\r"
    "  +  Minimalauflösung   1024 pixel * 768 pixel \r"
    "\r"
    "Einstellung unter   Systemsteuerung / Anzeige / Einstellungen";

const char* const display_warning_2 =
    "Für einen optimalen Betrieb des Programms  OBERTON\r"
    "sind die folgenden Einstellungen für die Anzeige erforderlich:\r"
    "\r"
    "  +  Minimalauflösung   1024 pixel * 768 pixel \r"
    "  +  Systemschrift   k l e i n   ( 96 dpi )\r"
    "\r"
    "Einstellung unter   Systemsteuerung / Anzeige / Einstellungen / Weitere Optionen";

const char* const display_warning_3 =
    "Für einen optimalen Betrieb des Programms  OBERTON\r"
    "ist die folgende Einstellung für die Anzeige erforderlich:\r"
    "\r"
    "  +  Systemschrift   k l e i n   ( 96 dpi )\r"
    "\r"
    "Einstellung unter   Systemsteuerung / Anzeige / Einstellungen / Weitere Optionen";

const std::vector<std::string> instruction_lines = {
    "Die Wertepaare   > t < , > U ( t ) <",    "nach  a u f s t e i g e n d e n  Zeiten",
    "und  o h n e  Leerzeilen eingeben",       "",
    "Eingabe Signal-Sprung bei der Zeit  t :", "> t < , > Wert links   U links ( t ) <",
    "> t < , > Wert rechts  U rechts ( t ) <",
};

// Qt's light palette (the one it uses where the desktop gives none) with a white window.
QPalette window_palette() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion != nullptr ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
    palette.setColor(QPalette::Window, Qt::white);
    return palette;
}

}  // namespace

TForm1::TForm1() {
    // "MS Sans Serif" is not on Linux; fontconfig would answer with a wider face than the layout
    // was made for. Liberation Sans stands in for it as it does for Arial.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    setObjectName("Form1");
    setFixedSize(client_width, client_height);
    setFont(pixel_font("Arial", 11));
    // White with black texts whatever the desktop's colour scheme: Qt's own light palette, set
    // here so that the controls take it from the window, not from a dark desktop theme.
    setPalette(window_palette());
    setAutoFillBackground(false);
    sep = decimal_separator();
    build_controls();
}

void TForm1::build_controls() {
    auto named = [this](QWidget* w, const char* name, int l, int t, int wd, int h) {
        place(w, name, l, t, wd, h);
        names_[name] = w;
    };
    // Every control takes the window's font (Arial, 11 pixels) unless it has its own.
    const QFont arial = pixel_font("Arial", 11);

    Label[1] = new TLabel(this, "Punkt        t / T                U ( t ) ");
    Label[1]->setFont(pixel_font("MS Sans Serif", 13));
    named(Label[1], "Label1", 8, 0, 160, 16);
    // Labels grow to their text, as labels that size themselves do.
    Label[1]->resize(std::max(Label[1]->width(), Label[1]->sizeHint().width()), Label[1]->height());
    Panel1 = new TPanel(this, clBlack);
    named(Panel1, "Panel1", 4, 16, 190, 3);

    for (int i = 0; i < point_count; ++i) {
        const std::string row = i < 10 ? "  " + std::to_string(i) + " :" : std::to_string(i) + " :";
        const auto ui = static_cast<std::size_t>(i);
        Label[ui + 2] = new TLabel(this, row);
        const std::string label_name = "Label" + std::to_string(i + 2);
        named(Label[ui + 2], label_name.c_str(), 12, 27 + 19 * i, i == 11 ? 17 : 18, 14);

        for (int kind = 0; kind < 2; ++kind) {
            auto* edit = new TEdit(this, focus);
            const std::string name = (kind == 0 ? "E_t" : "E_U") + std::to_string(i);
            if (kind == 0)
                named(edit, name.c_str(), 50, 25 + 19 * i, 48, 22);
            else
                named(edit, name.c_str(), 110, 25 + 19 * i, 80, 22);
            edit->OnClick = [this](TEdit& e) {
                e_click(e);
                update();
            };
            edit->OnExit = [this](TEdit& e) {
                e_exit(e);
                update();
            };
            edit->OnKeyPress = [this](TEdit& e, char& key) {
                e_key(e, key);
                update();
            };
            (kind == 0 ? E_t : E_U)[ui] = edit;
        }
    }

    MPunkte = new TMemo(this, true, true);
    named(MPunkte, "MPunkte", 3, 256, 195, 105);
    MPunkte->SetLines(instruction_lines);
    MPunkte->SetColor(clFuchsia);

    Bgraph = new TButton(this, "Graph von  U ( t )  zeichnen");
    named(Bgraph, "Bgraph", 13, 364, 185, 20);
    Bgraph->OnClick = [this] {
        BgraphClick();
        update();
    };

    std::vector<std::string> items;
    for (int mode = 0; mode < mode_count; ++mode) items.push_back(mode_info(mode).item);
    RGSymm = new TRadioGroup(this, "      Erzwungene Symmetrie(n)   ", items, pixel_font("MS Sans Serif", 10));
    named(RGSymm, "RGSymm", 3, 389, 195, 140);
    RGSymm->OnClick = [this] {
        rgsymmclick();
        update();
    };

    MSymm = new TMemo(this, true, true);
    named(MSymm, "MSymm", 3, 530, 195, 81);
    MSymm->SetColor(clLime);

    RGAnzeige = new TRadioGroup(this, "      Gewünschte  Anzeige  ",
                                {"Reelle Fourier-Koeffizienten ", "Komplexe Fourier-Koeffizienten  "}, arial);
    named(RGAnzeige, "RGAnzeige", 3, 610, 195, 50);
    RGAnzeige->OnClick = [this] {
        anzeige_click();
        update();
    };

    Bstart = new TButton(this, "Berechnung der F-Koeffizienten");
    named(Bstart, "Bstart", 10, 665, 185, 20);
    Bstart->OnClick = [this] {
        BstartClick();
        update();
    };
    Bende = new TButton(this, "Programm  beenden");
    named(Bende, "Bende", 10, 690, 185, 20);
    Bende->OnClick = [this] { BendeClick(); };

    // The lists stand at their stored places until init_main_window moves them.
    const int stored_left[4] = {248, 392, 520, 648};
    const char* const list_names[4] = {"Mkoeff1", "Mkoeff2", "Mkoeff3", "Mkoeff4"};
    TMemo** lists[4] = {&Mkoeff1, &Mkoeff2, &Mkoeff3, &Mkoeff4};
    for (int k = 0; k < 4; ++k) {
        auto* memo = new TMemo(this, k != 1, false);
        memo->SetColor(k < 2 ? clYellow : clAqua);
        named(memo, list_names[k], stored_left[k], 16, 120, 315);
        *lists[k] = memo;
    }

    for (int i = 0; i < point_count; ++i) {
        focus.add(E_t[static_cast<std::size_t>(i)]);
        focus.add(E_U[static_cast<std::size_t>(i)]);
    }
    focus.add(Bgraph);
    focus.add(Panel1, false);
    for (QWidget* w : std::initializer_list<QWidget*>{RGSymm, MSymm, RGAnzeige, Bstart, Bende, MPunkte, Mkoeff2,
                                                      Mkoeff1, Mkoeff3, Mkoeff4})
        focus.add(w);
    focus.install(this);
}

// ---- start-up -------------------------------------------------------------------------------

bool TForm1::is_96_dpi() { return screen_info().dpi == 96; }

void TForm1::create_form() {
    const ScreenInfo screen = screen_info();
    const bool small = screen.width < 1024 || screen.height < 768;
    const bool dpi96 = is_96_dpi();
    if (dpi96 && small) MessageDlg(display_warning_1, TMsgDlgType::mtInformation);
    if (!dpi96 && small) MessageDlg(display_warning_2, TMsgDlgType::mtInformation);
    if (!dpi96 && !small) MessageDlg(display_warning_3, TMsgDlgType::mtInformation);
    init_main_window();
    show();
    focus.focus_first();
}

void TForm1::init_main_window() {
    Refresh();  // a white canvas
    setWindowTitle(QString::fromUtf8(title_line));
    // Centred by the outer size of 1024 x 740 (the frame is the window manager's), 28 pixels
    // left for a task bar; the divisions truncate toward zero. Then held inside the screen's
    // available area: on a screen smaller than the window its title bar and top-left corner stay
    // on the screen, never at a negative place.
    const int outer_width = 1024, outer_height = 740;
    const ScreenInfo screen = screen_info();
    const WindowPlace centred{screen.left + (screen.width - outer_width) / 2,
                              screen.top + (screen.height - 28 - outer_height) / 2};
    const WindowPlace place = hold_inside(centred, outer_width, outer_height, screen.available);
    move(place.x, place.y);
    // The full reset of the state: mode 0, time limit 1, an empty table.
    state.full_reset();
    // Nothing is computed yet and no check has accepted a table.
    show_results(false);
    Bstart->SetEnabled(false);
    // Empty fields; row 0's time is always 0 and cannot be edited.
    E_t[0]->SetText("  0.00000");
    for (int i = 1; i < point_count; ++i) E_t[static_cast<std::size_t>(i)]->SetText("  0.0");
    E_t[0]->SetEnabled(false);
    // No symmetry, with its hint.
    RGSymm->SetItemIndex(0);
    MSymm->Clear();
    MSymm->SetLines(mode_hint(0));
    for (TEdit* e : E_U) e->SetText("  0.0");
    // The fields as the state shows them, then the four empty coefficient lists in their places.
    clear_points();
    show_points();
    const int list_left[4] = {532, 651, 777, 897};
    for (int k = 0; k < 4; ++k) {
        TMemo* memo = Mkoeff()[static_cast<std::size_t>(k)];
        memo->setGeometry(list_left[k], 1, 120, 315);
        memo->Clear();
    }
    draw_time_grid(Canvas, state.symm_mode);  // the time axis of the whole period
    // The undo history starts with the window as first shown.
    table_changed();
    update();
}

void TForm1::BendeClick() { close(); }

void TForm1::Refresh() {
    Canvas.clear(clWhite);
    update();
}

// ---- what the desk calls ----------------------------------------------------------------------

void TForm1::table_changed() {
    if (desk_ != nullptr) desk_->table_changed();
}

void TForm1::discard_results() {
    erase_results();
    RGAnzeige->SetEnabled(false);
}

void TForm1::erase_results() {
    results_ = false;
    Bstart->SetEnabled(false);
    erase_chart_area();
    clear_result_area();
}

FieldTexts TForm1::field_texts() const {
    FieldTexts texts;
    for (std::size_t i = 0; i < point_count; ++i) {
        texts[i] = E_t[i]->Text();
        texts[i + point_count] = E_U[i]->Text();
    }
    return texts;
}

void TForm1::show_unchecked_table(const FieldTexts& texts) {
    // Mode and table are new and unchecked: the results go and nothing may be computed, as after a
    // change of the symmetry.
    discard_results();
    RGSymm->SetItemIndex(state.symm_mode);
    MSymm->SetColor(clLime);
    MSymm->SetLines(mode_hint(state.symm_mode));
    MPunkte->SetColor(clRed);
    draw_time_grid(Canvas, state.symm_mode);
    show_field_texts(texts);
}

void TForm1::show_field_texts(const FieldTexts& texts) {
    for (std::size_t i = 0; i < point_count; ++i) {
        E_t[i]->SetText(texts[i]);
        E_U[i]->SetText(texts[i + point_count]);
    }
}

void TForm1::show_results(bool shown) {
    results_ = shown;
    RGAnzeige->SetEnabled(shown);
}

bool TForm1::take_pending_entry() {
    // A rejected text keeps the field and its box.
    auto* field = dynamic_cast<TEdit*>(focus.current());
    if (field == nullptr || field->Text() == field->AcceptedText()) return true;
    e_exit(*field);
    return field->Text() == field->AcceptedText();
}

void TForm1::show_title_addition(const std::string& addition) {
    setWindowTitle(QString::fromUtf8(title_line) + QString::fromStdString(addition));
}

// ---- window ---------------------------------------------------------------------------------

void TForm1::paintEvent(QPaintEvent*) {
    // At a whole factor above 1 every canvas pixel becomes a square of pixels, never a blend.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas.paint(painter);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // However the window is closed, the desk may keep it open (changes not yet saved).
    if (desk_ != nullptr && !desk_->may_close()) {
        event->ignore();
        return;
    }
    closed = true;
    event->accept();
}

bool TForm1::focusNextPrevChild(bool) {
    // Tab and Enter are handled by the focus order; Qt's own chain never moves the focus.
    return true;
}

QWidget* TForm1::control(const std::string& name) const {
    const auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second;
}

std::string TForm1::name_of(const QWidget* w) const {
    for (const auto& [name, c] : names_)
        if (c == w) return name;
    return "";
}
