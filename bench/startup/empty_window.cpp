// The yardstick for the start-up time: Qt's least window program, an empty
// window of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(741, 501);
    window.show();
    return application.exec();
}
