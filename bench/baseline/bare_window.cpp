// The yardstick for start-up time and resident memory: a bare Qt window of the calculator's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("BARE QT WINDOW");
    window.setFixedSize(1017, 714);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    window.show();
    return QApplication::exec();
}
