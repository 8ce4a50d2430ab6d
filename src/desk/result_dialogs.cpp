/*
 * Asks for and shows what belongs to the results: the signal's figures, the order of the partial
 * sum, the file and order of an export, and the export's progress. The functions that show figures
 * or ask first look whether an answer stands in for the user, and then return without opening a
 * dialog. The dialogs run modally inside the call, with a KeepFocus on the stack that gives the
 * focus back when they are done. An empty optional tells the caller that nothing was chosen.
 */
#include "desk/result_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "drawing/partial_sum.h"
#include "fourier/coefficient_export.h"
#include "platform/answers.h"
#include "platform/dialogs.h"
#include "runtime/format.h"
#include "runtime/screen_fit.h"
#include "signal/graph_geometry.h"

namespace {

// The answer in place of the user to the dialogs of the results, or an empty one.
const std::function<void(const SignalFigures&)>* answered() {
    // The pointer is null both without answers and with an empty function, so a caller may call
    // through it after one test. The two functions that ask use it as a mere flag.
    const UserAnswers* answers = user_answers();
    return answers != nullptr && answers->result_dialogs ? &answers->result_dialogs : nullptr;
}

}  // namespace

// focusWidget() is null while no widget of the program has the focus; the destructor then does
// nothing.
KeepFocus::KeepFocus() : had_focus_(QApplication::focusWidget()) {}

KeepFocus::~KeepFocus() {
    if (had_focus_) {
        // The window is activated first, because a widget gets the keyboard focus only in an
        // active window.
        had_focus_->activateWindow();
        had_focus_->setFocus(Qt::OtherFocusReason);
    }
}

// The values go through the same figure_text as the dialog's labels, so the copy reads as shown.
// The last line ends with "\n" too.
std::string figures_clipboard_text(const SignalFigures& figures, char decimal_separator) {
    std::string text;
    for (const FigureRow& row : figure_rows(figures))
        text += std::string(row.label) + "\t" + figure_text(row.value, decimal_separator, row.ratio) + "\n";
    return text;
}

// The size comes from the dialog's sizeHint, so call this once its layout is complete and before
// it is shown.
void place_beside_graph(QWidget& dialog, QWidget& parent) {
    QWidget& window = *parent.window();
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    const auto area = [](const QRect& r) { return ScreenArea{r.x(), r.y(), r.width(), r.height()}; };
    // The dialog's frame is not known before it is shown: the main window's stands for it.
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    // The frame's share is the difference of the main window's two sizes: a frame of 602 x 430
    // around an inside of 600 x 400 adds 2 and 30 pixels.
    const QSize size = dialog.sizeHint().expandedTo(dialog.minimumSize()) +
                       QSize(frame.width() - inner.width(), frame.height() - inner.height());
    // graph_area counts from the window's inner corner, while the place is worked out in screen
    // coordinates.
    const QRect graph(window.mapToGlobal(QPoint(graph_area.left, graph_area.top)),
                      QSize(graph_area.right - graph_area.left, graph_area.bottom - graph_area.top));
    const WindowPlace place =
        place_beside(area(frame), size.width(), size.height(), area(graph), area(screen->availableGeometry()));
    // move() sets the corner of a window with its frame, which is why the frame was added to the
    // size above.
    dialog.move(place.x, place.y);
}

void show_figures_dialog(QWidget* parent, const SignalFigures& figures, char decimal_separator) {
    if (const auto* report = answered()) {
        (*report)(figures);
        return;
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Kennwerte"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Kennwerte des Signals über die ganze Periode:")));
    auto* form = new QFormLayout;
    for (const FigureRow& row : figure_rows(figures)) {
        auto* value = new QLabel(QString::fromStdString(figure_text(row.value, decimal_separator, row.ratio)));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromUtf8(row.label) + QStringLiteral(":"), value);
    }
    layout->addLayout(form);
    layout->addWidget(
        new QLabel(QStringLiteral("k: Oberschwingungen bezogen auf den ganzen Wechselanteil; THD: bezogen auf die "
                                  "Grundschwingung.\nOhne Angabe über alle Harmonischen (nach Parseval).")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // A button with ActionRole does not emit accepted, so copying leaves the dialog open.
    QPushButton* copy = buttons->addButton(QStringLiteral("Kopieren"), QDialogButtonBox::ActionRole);
    copy->setAutoDefault(false);  // Enter closes the dialog, as before the button was there
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    copy->setToolTip(QStringLiteral("Kopiert alle Kennwerte als Zeilen „Name Tabulator Wert“"));
    const std::string copied = figures_clipboard_text(figures, decimal_separator);
    QObject::connect(copy, &QPushButton::clicked, &dialog,
                     [copied] { QGuiApplication::clipboard()->setText(QString::fromStdString(copied)); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (parent != nullptr) place_beside_graph(dialog, *parent);
    const KeepFocus keep;
    dialog.exec();
}

std::optional<int> ask_partial_sum_order(QWidget* parent, int initial) {
    if (answered() != nullptr) return initial;
    const KeepFocus keep;
    bool ok = false;
    // On cancel getInt returns the initial value, which looks like a real choice; ok alone tells
    // the two apart.
    const int N = QInputDialog::getInt(parent, QStringLiteral("Fourier-Teilsumme"),
                                       QStringLiteral("Teilsumme bis zur Harmonischen N (1 ... 20):"), initial, 1,
                                       max_partial_sum_order, 1, &ok);
    if (!ok) return std::nullopt;
    return N;
}

std::optional<ExportChoice> ask_export_file(QWidget* parent, const std::string& folder) {
    if (answered() != nullptr) return std::nullopt;
    // Qt's own save dialog (not the desktop's, which could not take the order field), in German by
    // Qt's translations; it asks before it replaces a file.
    QFileDialog dialog(parent, QStringLiteral("Koeffizienten exportieren"),
                       QFile::decodeName(QByteArray::fromStdString(folder)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setMinimumSize(file_dialog_width, file_dialog_height);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Tabellen mit Semikolon (*.csv)"), QFileDialog::tr("All Files (*)")});
    // Added to a name typed without a suffix: "werte" becomes "werte.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("koeffizienten.csv"));
    // The order in a row of its own under the rows of the name and the type.
    auto* order = new QSpinBox(&dialog);
    // The default is the lower end as well, so an export from this dialog cannot ask for fewer
    // harmonics than that.
    order->setRange(default_export_order, max_harmonics);
    order->setValue(default_export_order);
    order->setGroupSeparatorShown(true);
    order->setToolTip(
        QStringLiteral("Bis n = 20 die angezeigten Koeffizienten, darüber hinaus aus derselben "
                       "geschlossenen Formel berechnet"));
    auto* label = new QLabel(QStringLiteral("Harmonische bis n ="), &dialog);
    label->setBuddy(order);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // Read once before anything is added: the label itself makes the grid a row longer, and a
        // second reading would put the spin box below it.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(order, row, 1);
    }
    bool chosen = false;
    {
        const KeepFocus keep;
        // An accepted dialog with an empty selection counts as no choice, since constFirst() below
        // needs an entry. The block gives the focus back right after the dialog, which itself
        // lives on for the reading of the file and order.
        chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    }
    if (!chosen) return std::nullopt;
    // encodeName undoes the decodeName used for the folder, so the path leaves in the file
    // system's own encoding.
    return ExportChoice{QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString(), order->value()};
}

// Runs work before returning and hands it a function that takes the share done, 0 to 1, and
// returns false once the user has cancelled. Work has to stop by itself then, and must not keep
// that function, which refers to the local box.
void with_export_progress(QWidget* parent, const std::function<void(const std::function<bool(double)>&)>& work) {
    // Declared before the box and so destroyed after it: the focus returns when the box is gone,
    // also when work throws.
    const KeepFocus keep;
    constexpr int steps = 1000;
    QProgressDialog progress(QStringLiteral("Die Koeffizienten werden exportiert ..."), QStringLiteral("Abbrechen"), 0,
                             steps, parent);
    progress.setWindowTitle(QStringLiteral("Koeffizienten exportieren"));
    progress.setWindowModality(Qt::WindowModal);
    // An export expected to be done within 400 ms shows no box.
    progress.setMinimumDuration(400);
    // Without these two the box would reset and close itself on reaching 1000, while work may
    // still be running.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    work([&progress](double done) {
        // A modal progress box handles the events of the window here, the click on "Abbrechen" too.
        progress.setValue(static_cast<int>(done * steps));
        return !progress.wasCanceled();
    });
}
