// The window as the user sees it, out of the program: as a picture (PNG) from the context menu,
// on paper or as a PDF file, fitted to the page. Both work with or without computed results.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "platform/dialogs.h"
#include "result_stories.h"
#include "testing/dialog_answers.h"
#include "testing/files.h"

namespace {

// Calls a function for each event of one kind that reaches a widget, while it lives.
class EventWatch : public QObject {
public:
    EventWatch(QWidget* widget, QEvent::Type type, std::function<void()> seen)
        : widget_(widget), type_(type), seen_(std::move(seen)) {
        widget_->installEventFilter(this);
    }
    ~EventWatch() override { widget_->removeEventFilter(this); }
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == type_) seen_();
        return false;
    }

private:
    QWidget* widget_;
    QEvent::Type type_;
    std::function<void()> seen_;
};

// The device a widget's painting goes to instead of the widget itself, or null.
struct PaintTarget : QWidget {
    static QPaintDevice* of(const QWidget& widget) { return (widget.*(&PaintTarget::redirected))(nullptr); }
};

const Action& picture_row() {
    for (const Action& a : action_table())
        if (a.menu_text != nullptr && std::string(a.menu_text) == "Bild speichern ...") return a;
    throw std::logic_error("no picture row");
}

TEST(PicturePrintStory, PrintToPdfMakesOnePage) {
    TempFolder folder;
    write_bytes(folder / "old.pdf", "old");
    for (const std::string& before : {std::string(), square_wave_computed + "overlay 9\n"}) {
        SCOPED_TRACE(before.empty() ? "at start" : "computed, with a partial sum");
        const ScriptRun run = play(before + "print " + (folder / "new.pdf") + "\nprint " + (folder / "old.pdf") + "\n");
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_TRUE(run.boxes().empty());
        for (const char* name : {"new.pdf", "old.pdf"}) {
            const std::string pdf = read_bytes(folder / name);
            EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
            EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
            const std::regex page(R"(/Type\s*/Page[^s])");
            EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
            // An A4 page across.
            EXPECT_TRUE(std::regex_search(pdf, std::regex(R"(/MediaBox \[0 0 842(\.0+)? 595(\.0+)?\])")));
        }
        const auto names = names_in(folder.path);
        EXPECT_EQ(names.size(), 2u);
    }
}

TEST(PicturePrintStory, APdfThatCannotBeWrittenIsABox) {
    TempFolder folder;
    write_bytes(folder / "plain", "x");
    const ScriptRun run = play("print " + (folder / "plain") + "/x.pdf\n");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(run.boxes()[0]["type"].toString(), "error");
    EXPECT_EQ(run.boxes()[0]["text"].toString().toStdString(),
              "Das PDF-Dokument konnte nicht in „" + (folder / "plain") +
                  "/x.pdf“ gespeichert werden:\rEin Teil des Pfades ist kein Ordner.\rEine schon vorhandene Datei "
                  "ist unverändert.");
    EXPECT_EQ(read_bytes(folder / "plain"), "x");
}

// The page holds the window as large as it fits, centred across, each canvas pixel a square of
// pixels (no smoothing): here twice the window's size on a page wider than that.
TEST(PicturePrintStory, ThePageIsTheWindowFitted) {
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed + "overlay 3\n");
    const QImage window = session.desk().window_picture().convertToFormat(QImage::Format_RGB32);
    const int margin = 300;
    QImage page(2 * client_width + 2 * margin, 2 * client_height, QImage::Format_RGB32);
    page.fill(Qt::white);
    ASSERT_TRUE(session.desk().paint_window_page(page));
    // The graph, where only the canvas shows.
    int differing = 0;
    for (int y = 1; y < 300; ++y)
        for (int x = 210; x < 528; ++x)
            for (int d = 0; d < 4; ++d)
                differing += page.pixel(margin + 2 * x + d % 2, 2 * y + d / 2) != window.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // White beside the window.
    int beside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (const int x : {0, margin - 1, page.width() - margin, page.width() - 1})
            beside += page.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(beside, 0);
}

// "Bild speichern ..." asks for the file and saves the window as the user sees it; a cancel
// saves nothing, a file that cannot be written is a box.
TEST(PicturePrintStory, PictureFromTheMenu) {
    TempFolder folder;
    write_bytes(folder / "plain", "x");
    std::optional<std::string> answer;
    std::vector<QString> titles;
    const DialogAnswers dialogs([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog == nullptr) return false;
        titles.push_back(dialog->windowTitle());
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), "png");
        choose_file(dialog, answer);
        return true;
    });
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed);

    answer = folder / "fenster.png";
    run_action(session.desk(), picture_row(), {});
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(folder / "fenster.png"), "PNG"));
    EXPECT_TRUE(saved.convertToFormat(QImage::Format_RGB32) ==
                session.desk().window_picture().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(titles, std::vector<QString>{"Bild speichern"});

    answer = std::nullopt;
    run_action(session.desk(), picture_row(), {});
    EXPECT_EQ(names_in(folder.path).size(), 2u);
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();

    answer = folder / "plain" + "/x.png";
    run_action(session.desk(), picture_row(), {});
    const std::vector<QJsonObject> lines = parse_json_lines(out.str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["box"].toObject()["text"].toString().toStdString(),
              "Das Bild konnte nicht in „" + (folder / "plain") +
                  "/x.png“ gespeichert werden:\rEin Teil des Pfades ist kein Ordner.\r"
                  "Eine schon vorhandene Datei ist unverändert.");
}

// "Drucken ..." from the menu, to the PDF file the print dialog offers: the dialog is gone and a
// busy cursor shows while the page is drawn; the texts are vectors and no image is finer than the
// window's own pixels, so the document of a computed window with a partial sum stays well under a
// megabyte. The page is the one chosen in the dialog.
TEST(PicturePrintStory, PrintFromTheMenu) {
    TempFolder folder;
    const std::string pdf_path = folder / "fenster.pdf";
    QPointer<QPrintDialog> shown_dialog;
    const DialogAnswers dialogs([&](QWidget* window) {
        auto* dialog = qobject_cast<QPrintDialog*>(window);
        if (dialog == nullptr) return false;
        EXPECT_EQ(dialog->windowTitle(), "Drucken");
        shown_dialog = dialog;
        // The dialog's own field of the file that its PDF printer writes.
        auto* file_name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        EXPECT_NE(file_name, nullptr);
        if (file_name != nullptr) file_name->setText(QString::fromStdString(pdf_path));
        dialog->accept();
        return true;
    });
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed + "overlay 9\n");

    // What the window's painting onto the page sees.
    struct Paint {
        bool dialog_gone = false;
        bool busy = false;
    };
    std::vector<Paint> paints;
    EventWatch watch(&session.form(), QEvent::Paint, [&] {
        // The screen's painting goes to the backing store's image; the page's to the PDF.
        QPaintDevice* target = PaintTarget::of(session.form());
        if (target == nullptr || dynamic_cast<QImage*>(target) != nullptr) return;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        paints.push_back({shown_dialog.isNull(), cursor != nullptr && cursor->shape() == Qt::WaitCursor});
    });
    run_action(session.desk(), *action_of_command("print"), ActionCall{ActionSource::Menu, std::nullopt, std::nullopt});
    ASSERT_FALSE(paints.empty()) << "the page was not drawn";
    for (const Paint& paint : paints) {
        EXPECT_TRUE(paint.dialog_gone);
        EXPECT_TRUE(paint.busy);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();

    const std::string pdf = read_bytes(pdf_path);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_LT(pdf.size(), 500'000u);
    EXPECT_NE(pdf.find("/FontFile2"), std::string::npos) << "no text as vectors";
    const std::regex image_width(R"(/Subtype /Image /Width (\d+))");
    int widest = 0;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), image_width); it != std::sregex_iterator(); ++it)
        widest = std::max(widest, std::stoi((*it)[1].str()));
    EXPECT_LE(widest, client_width);
    EXPECT_TRUE(std::regex_search(pdf, std::regex(R"(/MediaBox \[0 0 842(\.0+)? 595(\.0+)?\])")));
}

}  // namespace
