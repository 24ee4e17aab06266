// The yardstick for the exam program's start-up: a bare Qt widget program
// that shows one full-screen 800 x 480 dialog titled "Bare_Widget", as the
// exam program shows its main window, and runs until it is stopped.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog window;
    window.setWindowTitle(QStringLiteral("Bare_Widget"));
    window.setWindowState(Qt::WindowFullScreen);
    window.setGeometry(0, 0, 800, 480);
    window.show();
    return application.exec();
}
