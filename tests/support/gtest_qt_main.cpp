// One test program's main: a Qt application object for the tests' lifetime.
// HUEMARK_TEST_GUI selects QApplication (widgets) over QCoreApplication.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#ifdef HUEMARK_TEST_GUI
#include <QApplication>
#include <QSettings>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // Nothing a test does may touch the user's own files.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));
    // The help keeps its index there; so does every program a test starts.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));

#ifdef HUEMARK_TEST_GUI
    // Qt seeds its colour dialogs from a file every Qt program of the user
    // shares; fill it with red before anything opens a dialog, so tests can
    // tell its colours from the program's own.
    {
        QSettings shared(home.filePath(QStringLiteral("config/QtProject.conf")), QSettings::IniFormat);
        for (int slot = 0; slot < 16; ++slot)
            shared.setValue(QStringLiteral("Qt/customColors/%1").arg(slot), 0xFFFF0000u);
    }
#endif

    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
