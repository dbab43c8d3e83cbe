// The floor of the editor's start: a bare Qt Widgets program that shows a window of the
// viewer layout's size, lets it paint once, writes the picture to the PNG file named, and ends, as
// `vantrel --screenshot FILE` does with the main window.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File");
    window.resize(400, 500); // the viewer layout, in which a file named on the command line opens
    window.show();
    app.processEvents();
    if (argc > 1 && !window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) return 1;
    return 0;
}
