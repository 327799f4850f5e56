#include "build_config.h"

#include "app/clipboard_handover.h"
#include "app/command_line.h"
#include "app/delay_timer.h"
#include "app/instance_guard.h"
#include "app/platform_choice.h"
#include "app/program_state.h"
#include "app/qt_services.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/start_program.h"
#include "app/terminator.h"
#include "app/version_info.h"
#include "help/qt_help_system.h"
#include "main_window/main_window.h"
#include "placement/qt_window_placement.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace huemark;

// The program ends at once when its main window unloads: no window gets
// another event. What must outlive it is done first; the settings are
// already saved by then.
//
// Everything else would end correctly with an ordinary exit too (the
// window, the receipts' timers and the guard go in order as main()
// returns). The abrupt end is kept for one thing only: Qt 6.4 writes its
// colour dialog's custom colours into the file that every Qt program of
// the user shares (QtProject.conf) when a colour dialog is destroyed, and
// Huemark's colours are its own.
class ProgramEnd final : public Terminator
{
public:
    explicit ProgramEnd(InstanceGuard &guard) : m_guard(guard) {}

    void terminate() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        m_guard.release();
        handOverClipboard(clipboardKeeperPath());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(EXIT_SUCCESS);
    }

private:
    InstanceGuard &m_guard;
};

} // namespace

int main(int argc, char *argv[])
{
    if (const auto answer = commandLineAnswer(argc, argv)) {
        // A write that fails (a full disk, a closed pipe) is not a success.
        const bool written = std::fputs(answer->c_str(), stdout) >= 0;
        return std::fflush(stdout) == 0 && written ? EXIT_SUCCESS : EXIT_FAILURE;
    }

    choosePlatform(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huemark"));
    QApplication::setApplicationVersion(QStringLiteral(HUEMARK_VERSION_STRING));
    QApplication::setDesktopFileName(QStringLiteral(HUEMARK_APP_ID));

    InstanceGuard guard(InstanceGuard::defaultFolder(), InstanceGuard::defaultSessionKey());
    ApplicationTitle title;
    QtMessageBoxes messages(title);
    QtClipboard clipboard;
    QtDelayTimer timer;
    ProgramEnd end(guard);
    // Opens its file on first use; a second copy never uses it.
    QtSettingsStore store(Settings::Application);
    QtWindowPlacement placement;
    const VersionInfo version = VersionInfo::ofProgram();
    QtHelpSystem help;
    Services services{store, clipboard, messages, title,   timer,
                      end,   placement, version,  help, QCoreApplication::applicationDirPath()};
    ProgramState state;

    const std::unique_ptr<MainWindow> window(StartProgram(state, services, guard));
    if (!window)
        return EXIT_SUCCESS;
    return app.exec();
}
