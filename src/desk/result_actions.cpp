// The results out of the window and over the graph: the coefficient table on the clipboard and in
// a file, the window as a picture and on paper, the Fourier partial sum over the signal graph, the
// figures of the signal and its spectrum in dB. Each is a row of the action table (desk/actions.h),
// reached by the context menu, a key and the driver; the driver gives the file or the order that a
// dialog asks for in the window (desk/result_dialogs.h, desk/levels_dialog.h).
#include <algorithm>

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/result_dialogs.h"
#include "desk/levels_dialog.h"
#include "desk/sound_dialog.h"
#include "drawing/partial_sum.h"
#include "drawing/signal_graph.h"
#include "fourier/coefficient_export.h"
#include "fourier/coefficient_table.h"
#include "model/file_access.h"
#include "platform/answers.h"
#include "platform/dialogs.h"
#include "runtime/wav.h"
#include "signal/graph_geometry.h"

namespace {

// The resolution of a printed page. A PDF file gets the texts and lines of the controls as vectors
// and the canvas as one image of its own pixels; a printer gets the page as Qt's printer draws it,
// which turns the whole page into one image where anything on it is translucent: 300 dpi keeps
// that fine enough and a sixteenth of a printer's "high resolution" (1200 dpi).
constexpr int page_resolution = 300;

// The window's page unless the user chooses another: A4 across, 10 mm margins.
QPageLayout window_page_layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// The busy cursor while it lives.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Saves bytes made in memory (a picture, a PDF document) as a point table is saved; a failure is the
// box of what could not be saved.
bool save_made_file(const std::string& path, const QByteArray& bytes, std::string_view subject) {
    const auto size = static_cast<std::size_t>(bytes.size());
    const FileSaving saving = save_table_file(path, std::string_view(bytes.constData(), size));
    if (saving.saved) return true;
    MessageDlg(file_failure_text(subject, "gespeichert", saving, shown_name(path)), TMsgDlgType::mtError);
    return false;
}

}  // namespace

// ---- the coefficient table ------------------------------------------------------------------

std::string Desk::coefficient_table_for_clipboard() const {
    return coefficient_table_text(form_.store.a_cos, form_.store.b_sin, '\t', form_.sep);
}

void Desk::copy_action(const ActionCall&) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(coefficient_table_for_clipboard()));
}

void Desk::export_action(const ActionCall& call) {
    ExportChoice choice;
    ExportOutcome outcome;
    if (call.source == ActionSource::Script) {
        choice = {call.argument.value_or(""), call.order.value_or(default_export_order)};
        outcome = export_coefficient_table(choice.path, form_.state, form_.store, choice.N, form_.sep);
    } else {
        const std::optional<ExportChoice> asked = ask_export_file(&form_, file_folder_);
        if (!asked) return;
        choice = *asked;
        remember_folder(choice.path);
        with_export_progress(&form_, [&](const ExportProgress& progress) {
            outcome = export_coefficient_table(choice.path, form_.state, form_.store, choice.N, form_.sep, progress);
        });
    }
    // A stopped export leaves everything as it was and says nothing: the user stopped it.
    if (outcome.end == ExportEnd::Failed)
        MessageDlg(message_text(outcome, shown_name(choice.path)), TMsgDlgType::mtError);
}

// ---- picture and print ----------------------------------------------------------------------

QImage Desk::window_picture() { return form_.grab().toImage(); }

bool Desk::paint_window_page(QPaintDevice& page) {
    QPainter painter;
    if (!painter.begin(&page)) return false;
    const QRect area = painter.viewport();
    const qreal factor = std::min(qreal(area.width()) / form_.width(), qreal(area.height()) / form_.height());
    painter.translate(area.x() + (area.width() - factor * form_.width()) / 2, area.y());
    painter.scale(factor, factor);
    form_.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return painter.end();
}

void Desk::picture_action(const ActionCall&) {
    const std::optional<std::string> path = ask_file_name(
        {FileDialogKind::Save, "Bild speichern", "PNG-Bilder (*.png)", "png", file_folder_, "oberton.png"});
    if (!path) return;
    remember_folder(*path);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!window_picture().save(&buffer, "PNG")) throw std::runtime_error("no PNG of the window");
    save_made_file(*path, png, "Das Bild konnte");
}

void Desk::print_action(const ActionCall& call) {
    if (call.source == ActionSource::Script) {
        print_to_pdf(call.argument.value_or(""));
        return;
    }
    QPrinter printer;
    printer.setResolution(page_resolution);
    printer.setPageLayout(window_page_layout());
    printer.setDocName(QStringLiteral("OBERTON"));
    {
        QPrintDialog dialog(&printer, &form_);
        dialog.setWindowTitle(QStringLiteral("Drucken"));
        if (dialog.exec() != QDialog::Accepted) return;
    }
    // The dialog is gone and the window drawn again where it was before the page is made.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A PDF file is written as the driver's is: texts and lines as vectors (Qt's printer would make
    // the page one image of megabytes), the file replaced whole.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        print_to_pdf(printer.outputFileName().toStdString(), printer.pageLayout());
        return;
    }
    bool printed = false;
    {
        const BusyCursor busy;
        printed = paint_window_page(printer);
    }
    if (!printed) MessageDlg("Das Fenster konnte nicht gedruckt werden.", TMsgDlgType::mtError);
}

bool Desk::print_to_pdf(const std::string& path) { return print_to_pdf(path, window_page_layout()); }

bool Desk::print_to_pdf(const std::string& path, const QPageLayout& layout) {
    // The PDF is made in memory and saved like a point table: the name holds the old file or the
    // new one, each whole.
    QByteArray pdf;
    {
        const BusyCursor busy;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(layout);
        writer.setResolution(page_resolution);
        writer.setTitle(QStringLiteral("OBERTON"));
        writer.setCreator(QStringLiteral("OBERTON"));
        if (!paint_window_page(writer)) throw std::runtime_error("no PDF of the window");
    }
    return save_made_file(path, pdf, "Das PDF-Dokument konnte");
}

// ---- over the graph -------------------------------------------------------------------------

void Desk::partial_sum_action(const ActionCall& call) {
    int N = call.order.value_or(0);
    if (call.source != ActionSource::Script) {
        const int offered = partial_sum_order_ > 0 ? partial_sum_order_ : max_partial_sum_order;
        const std::optional<int> asked = ask_partial_sum_order(&form_, offered);
        if (!asked) return;
        N = *asked;
    }
    show_partial_sum(N);
}

void Desk::show_partial_sum(int N) {
    // Another order, or none: the graph as the graph button drew it, without the old sum.
    if (partial_sum_order_ != 0) redraw_signal_graph(form_.scale);
    partial_sum_order_ = 0;
    if (N == 0) return;
    // The graph again in a scale that holds the sum too, where the sum leaves the graph's own.
    const GraphScale scale = partial_sum_scale(form_.store, N, form_.scale);
    if (scale.U_max != form_.scale.U_max || scale.U_min != form_.scale.U_min) redraw_signal_graph(scale);
    draw_partial_sum(form_.Canvas, form_.store, N, scale);
    partial_sum_order_ = N;
    form_.update();
}

void Desk::redraw_signal_graph(const GraphScale& scale) {
    // The canvas's tools are kept: the drawings after this one find them as they were.
    TCanvas& canvas = form_.Canvas;
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    const TFont font = canvas.Font;
    canvas.Pen = TPen{clWhite, 1, TPenStyle::psSolid};
    canvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    canvas.Rectangle(graph_area.left, graph_area.top, graph_area.right, graph_area.bottom);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Color = clSilver;
    draw_signal_graph(canvas, form_.state, scale, form_.sep);
    canvas.Pen = pen;
    canvas.Brush = brush;
    canvas.Font = font;
    form_.update();
}

void Desk::figures_action(const ActionCall&) {
    show_figures_dialog(&form_, signal_figures(form_.state, form_.store), form_.sep);
}

void Desk::spectrum_action(const ActionCall& call) {
    show_spectrum_dialog(&form_, form_.state, call.order.value_or(default_spectrum_order), form_.sep);
}

// ---- sound ----------------------------------------------------------------------------------

std::optional<Sound> Desk::save_sound(const std::string& path, const SoundChoice& choice) {
    std::optional<Sound> sound;
    std::string bytes;
    {
        const BusyCursor busy;
        sound = make_sound(form_.state, choice);
        bytes = float_wav_bytes(sound->samples, sound_rate);
    }
    if (!save_made_file(path, QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())),
                        "Die WAV-Datei konnte"))
        return std::nullopt;
    return sound;
}

void Desk::sound_action(const ActionCall& call) {
    if (call.source == ActionSource::Script) {
        SoundChoice choice;
        const std::vector<double>& n = call.numbers;
        if (n.size() > 0) choice.N = static_cast<int>(n[0]);
        if (n.size() > 1) choice.F0 = static_cast<int>(n[1]);
        if (n.size() > 2) choice.seconds = n[2];
        const std::string path = call.argument.value_or("");
        const std::optional<Sound> sound = save_sound(path, choice);
        if (const UserAnswers* answers = user_answers(); sound && answers != nullptr && answers->sound_saved)
            answers->sound_saved(path, *sound);
        return;
    }
    SoundDialogWork work;
    work.make = [this](const SoundChoice& choice) {
        const BusyCursor busy;
        return make_sound(form_.state, choice);
    };
    work.save = [this](const SoundChoice& choice) {
        const std::optional<std::string> path = ask_file_name(
            {FileDialogKind::Save, "Klang speichern", "WAV-Dateien (*.wav)", "wav", file_folder_, "oberton.wav"});
        if (!path) return;
        remember_folder(*path);
        run_guarded([&] { save_sound(*path, choice); });
    };
    show_sound_dialog(&form_, sound_choice_, work);
}
