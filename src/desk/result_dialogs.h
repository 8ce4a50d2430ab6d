#pragma once
// The small German dialogs of the results: the file and order of an export, a picture's file, the
// order of the partial sum, the figures of the signal, and the progress of a long export. Each
// asks or shows and nothing more; the desk's handlers (desk/result_actions.cpp) do the work, so
// that the driver, which never opens a dialog, runs the very same work with its arguments. A
// program without a user answers them itself (platform/answers.h).
//
// The figure rows (fourier/figure_rows.h) are the one list of the figures in their order.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "fourier/figure_rows.h"
#include "fourier/figures.h"

// Like a message box, a dialog leaves the focus where it was: while one lives, the control that
// had the focus gets it back at its end.
class KeepFocus {
public:
    KeepFocus();
    ~KeepFocus();
    KeepFocus(const KeepFocus&) = delete;
    KeepFocus& operator=(const KeepFocus&) = delete;

private:
    QPointer<QWidget> had_focus_;
};

// All figures as "Kopieren" puts them on the clipboard: a line per figure, its label, a tab and its
// text as the dialog shows it.
std::string figures_clipboard_text(const SignalFigures& figures, char decimal_separator);

// The figures in their dialog, with "Kopieren", placed beside the main window's graph (below).
void show_figures_dialog(QWidget* parent, const SignalFigures& figures, char decimal_separator);

// Moves a dialog of the results beside the window parent, held on the screen, where it leaves the
// signal graph free wherever that fits (runtime/screen_fit.h: place_beside). Called before the
// dialog is shown, its size being its size hint.
void place_beside_graph(QWidget& dialog, QWidget& parent);

// The order N of the partial sum, 1 ... 20, offered first as initial; nothing when cancelled.
std::optional<int> ask_partial_sum_order(QWidget* parent, int initial);

struct ExportChoice {
    std::string path;  // as the file system takes it
    int N = 0;
};
// The file of the export and its order (20 ... 1,000,000) in one save dialog, which starts in
// folder ("" the working folder).
std::optional<ExportChoice> ask_export_file(QWidget* parent, const std::string& folder);

// Runs work with a progress report that shows a German progress box with "Abbrechen" once the work
// takes a moment; the report returns false after the user cancelled.
void with_export_progress(QWidget* parent, const std::function<void(const std::function<bool(double)>&)>& work);
