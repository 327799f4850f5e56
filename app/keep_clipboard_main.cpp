// Keeps one text on the X11 clipboard after the program that put it there
// has ended, as command-line clipboard tools do.
//
//   huemark-keep-clipboard -- TEXT

#include "platform/window_system.h"
#include "platform/x11.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <unistd.h>

#include <cstring>

namespace {

using namespace huemark;

bool clipboardManagerRuns()
{
    xcb_connection_t *connection = x11::connection();
    const xcb_atom_t manager = connection ? x11::atom(connection, "CLIPBOARD_MANAGER") : xcb_atom_t(XCB_NONE);
    if (manager == XCB_NONE)
        return false;
    const x11::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, manager), nullptr));
    return owner && owner->owner != XCB_NONE;
}

} // namespace

int main(int argc, char *argv[])
{
    // Outlive the terminal and the session of the program that started us.
    ::setsid();
    qunsetenv("SESSION_MANAGER");

    if (argc != 3 || std::strcmp(argv[1], "--") != 0)
        return 2;
    const QString text = QString::fromLocal8Bit(argv[2]);

    // Qt reads options from its arguments; the text is none of its business.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (!speaksX(windowSystem()))
        return 0;

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (!clipboard->ownsClipboard())
        return 1;

    if (clipboardManagerRuns()) {
        // Qt hands what it owns to the manager as it shuts down.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    } else {
        // Until another program takes the clipboard. The poll covers X
        // servers that do not report owner changes.
        QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
                QCoreApplication::quit();
        });
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [clipboard] {
            if (!clipboard->ownsClipboard())
                QCoreApplication::quit();
        });
        poll->start(1000);
    }
    return app.exec();
}
