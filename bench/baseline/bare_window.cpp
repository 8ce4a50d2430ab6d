// The yardstick for start-up time and resident memory: a Qt window of the calculator's size with one
// label, one line edit and one push button in the calculator's font, so that it starts the same
// font machinery (fontconfig, FreeType, HarfBuzz) and the same widget styles.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("BARE QT WINDOW");
    window.setFixedSize(1017, 714);
    QFont font("Arial");
    font.setPixelSize(11);
    window.setFont(font);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    auto* label = new QLabel("Punkt        t / T                U ( t ) ", &window);
    label->setGeometry(8, 0, 160, 16);
    auto* edit = new QLineEdit("0.00000", &window);
    edit->setGeometry(50, 25, 48, 22);
    auto* button = new QPushButton("Graph von  U ( t )  zeichnen", &window);
    button->setGeometry(13, 364, 185, 20);
    window.show();
    return QApplication::exec();
}
