// The floor Huemark is compared against: what any Qt Widgets program with a
// main window pays before it shows anything, and what opening Qt's colour
// dialog from a menu command costs it.

#include <QApplication>
#include <QColorDialog>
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
    // A command on the menu bar itself, as Huemark's Run! is: one dialog,
    // made when first asked for and kept, opened on black.
    QColorDialog *dialog = nullptr;
    QObject::connect(window.menuBar()->addAction(QStringLiteral("&Run!")), &QAction::triggered, &window, [&] {
        if (!dialog) {
            dialog = new QColorDialog(&window);
            dialog->setOption(QColorDialog::DontUseNativeDialog);
        }
        dialog->setCurrentColor(Qt::black);
        dialog->exec();
    });
    window.setCentralWidget(new QListWidget(&window));
    window.show();
    return app.exec();
}
