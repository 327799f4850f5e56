#include "app/clipboard_handover.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace huemark {

namespace {
constexpr int KeeperPatienceMs = 2000;
}

QString clipboardKeeperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/huemark-keep-clipboard");
}

void handOverClipboard(const QString &keeperPath)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != u"xcb" || !clipboard->ownsClipboard())
        return;
    const QString text = clipboard->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return;

    if (!QProcess::startDetached(keeperPath, {QStringLiteral("--"), text})) {
        std::fprintf(stderr, "huemark: cannot start %s; the clipboard empties as Huemark ends\n",
                     qPrintable(keeperPath));
        return;
    }

    // The keeper's claim arrives as an X event; wait for it, but not for long.
    const QDeadlineTimer deadline(KeeperPatienceMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!clipboard->ownsClipboard() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (clipboard->ownsClipboard())
        std::fprintf(stderr, "huemark: the clipboard keeper did not answer in time\n");
}

} // namespace huemark
