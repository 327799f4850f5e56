// One copy of the program's help, for the tests of copies that share a
// cache folder: once the test says "go" on standard input, uses the help
// file it is given as a reader would (the contents, then after a moment the
// page on the help window, while the window builds its contents and index
// in the background), and exits 0 when every command worked.

#include "help/help.h"
#include "help/qt_help_system.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    std::cout << "ready" << std::endl;
    std::string go;
    if (!std::getline(std::cin, go))
        return 3;
    huemark::QtHelpSystem help;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const auto aMoment = [] {
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    };
    bool worked = help.showContents(nullptr, file);
    aMoment();
    worked = help.showHelpOnHelp(nullptr, file) && worked;
    aMoment();
    worked = help.showContents(nullptr, file) && worked;
    help.close();
    help.removeTemporaryFolder();
    return worked ? 0 : 1;
}
