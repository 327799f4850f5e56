/*
 * Claims the single-copy guard first, then settles the language, and only then builds the main
 * window, which is handed the same state.
 */
#include "app/start_program.h"

#include "app/instance_guard.h"
#include "language/language_dialog.h"
#include "main_window/main_window.h"
#include "main_window/services.h"
#include "platform/message_boxes.h"
#include "platform/windowing.h"
#include "settings/program_state.h"
#include "settings/settings.h"

namespace huemark {

MainWindow *StartProgram(ProgramState &state, Services &services, InstanceGuard &guard)
{
    // Unguarded goes on like First: a lock that cannot be made does not stop the program.
    if (guard.claim() == InstanceGuard::Claim::AlreadyRunning) {
        services.messages.show(QStringLiteral("Already running!"));
        guard.requestActivation();
        return nullptr;
    }
    // The guard is also the context object, so the connection ends with it.
    QObject::connect(&guard, &InstanceGuard::activationRequested, &guard,
                     [] { activateWindowTitled(MainWindow::caption()); });

    state.LanguageOffset = Settings::read(services.store, Settings::language());
    // The dialog's result is not looked at; the start goes on however it closes.
    if (state.LanguageOffset == Language::Unchosen) {
        LanguageDialog dialog(state);
        dialog.exec();
    }

    auto *window = new MainWindow(state, services);
    window->show();
    return window;
}

} // namespace huemark
