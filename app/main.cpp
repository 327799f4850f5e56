#include "build_config.h"

#include "app/command_line.h"
#include "app/display_watch.h"
#include "app/end_requests.h"
#include "app/environment.h"
#include "app/instance_guard.h"
#include "app/platform_choice.h"
#include "app/start_program.h"
#include "help/loaded_help.h"
#include "main_window/main_window.h"
#include "main_window/services.h"
#include "platform/application_style.h"
#include "platform/clipboard_handover.h"
#include "platform/delay_timer.h"
#include "platform/logging.h"
#include "platform/qt_services.h"
#include "platform/qt_window_stacking.h"
#include "platform/terminator.h"
#include "platform/version_info.h"
#include "settings/end_settings.h"
#include "settings/program_state.h"
#include "settings/settings.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <csignal>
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
// returns). The abrupt end is kept for two things. Qt 6.4 writes its
// colour dialog's custom colours into the file that every Qt program of
// the user shares (QtProject.conf) when a colour dialog is destroyed, and
// Huemark's colours are its own. And Qt 6.4's Wayland plug-in can hang in
// its own teardown: when its event thread is told to quit just after the
// main thread prepared a read for it, it leaves without cancelling that
// read, and its frame thread then waits for it for ever in
// wl_display_read_events. A second copy was left running, windowless, after
// its message in about 1 run in 80 on a loaded machine. So a second copy,
// which starts no main window, ends here too, and what a destructor would
// tidy away is tidied here by hand: the help's temporary folder.
class ProgramEnd final : public Terminator
{
public:
    ProgramEnd(InstanceGuard &guard, LoadedHelp &help) : m_guard(guard), m_help(help) {}

    void terminate() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        m_guard.release();
        handOverClipboard(clipboardKeeperPath());
        m_help.close();
        m_help.removeTemporaryFolder();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(EXIT_SUCCESS);
    }

    // The display went away under the program: nothing may be asked of it
    // any more, so no window is touched. What can be kept is kept.
    void displayLost(SettingsStore &store, const ProgramState &state, bool windowUp, const QtClipboard &clipboard)
    {
        const bool saved = windowUp && saveEndSettings(store, state);
        const bool handedOver = handOverAfterDisplayLoss(clipboard.heldText());
        m_help.removeTemporaryFolder();
        m_guard.release();
        qCWarning(lcApp, "the connection to the display broke; %s, %s",
                  saved ? "the settings are saved" : "no settings were saved",
                  handedOver ? "and wl-copy keeps the code on the clipboard"
                             : "and what was on the clipboard goes with it");
    }

private:
    InstanceGuard &m_guard;
    LoadedHelp &m_help;
};

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.action == CommandLine::Action::Answer) {
        // A write that fails (a full disk, a closed pipe) is not a success.
        const bool written = std::fputs(commandLine.text.c_str(), stdout) >= 0;
        return std::fflush(stdout) == 0 && written ? EXIT_SUCCESS : AnswerNotWritten;
    }
    if (commandLine.action == CommandLine::Action::Refuse) {
        std::fputs(commandLine.text.c_str(), stderr);
        return Refused;
    }

    dropRelativeFolders();
    choosePlatform(argc, argv);
    DisplayWatch::holdUntilStarted(currentPlatformEnvironment(argc, argv).platformArgument
                                   || !qgetenv("QT_QPA_PLATFORM").isEmpty());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huemark"));
    QApplication::setApplicationVersion(QStringLiteral(HUEMARK_VERSION_STRING));
    QApplication::setDesktopFileName(QStringLiteral(HUEMARK_APP_ID));
    useApplicationStyle();
    EndRequests endRequests({SIGTERM, SIGHUP, SIGINT});

    InstanceGuard guard(InstanceGuard::defaultFolder(), InstanceGuard::defaultSessionKey());
    QtMessageBoxes messages(QApplication::applicationDisplayName());
    QtClipboard clipboard;
    QtDelayTimer timer;
    // The help module is loaded at the first help command.
    LoadedHelp help(LoadedHelp::runningProgramFolder());
    ProgramEnd end(guard, help);
    // Opens its file on first use; a second copy never uses it.
    QtSettingsStore store(Settings::Application);
    QtWindowStacking stacking;
    const VersionInfo version = VersionInfo::ofProgram();
    Services services{store, clipboard, messages, timer, end, stacking, version, help,
                      QCoreApplication::applicationDirPath()};
    ProgramState state;

    // Ended from outside as File > Exit ends it; before the main window is
    // up (a second copy's message, the first start's language dialog) there
    // is nothing to save.
    QPointer<MainWindow> mainWindow;
    QObject::connect(&endRequests, &EndRequests::requested, &app, [&] {
        if (mainWindow)
            mainWindow->close();
        else
            end.terminate();
    });
    DisplayWatch::started([&] { end.displayLost(store, state, !mainWindow.isNull(), clipboard); });

    const std::unique_ptr<MainWindow> window(StartProgram(state, services, guard));
    if (!window)
        end.terminate(); // does not return
    mainWindow = window.get();
    return app.exec();
}
