// The floor Huemark is compared against: what any Qt Widgets program with a
// main window pays before it shows anything.

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal Qt"));
    // An empty menu bar has no height, so give it one menu to be real.
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Quit"), &app, &QApplication::quit);
    window.setCentralWidget(new QListWidget(&window));
    window.show();
    return app.exec();
}
