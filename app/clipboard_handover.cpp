#include "app/clipboard_handover.h"

#include "app/logging.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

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

    // The keeper's claim arrives as an X event, which tells Qt that this
    // program no longer owns the clipboard; wait for it, but not for long.
    QEventLoop loop;
    QObject::connect(clipboard, &QClipboard::changed, &loop, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            loop.quit();
    });
    QTimer::singleShot(KeeperPatienceMs, &loop, &QEventLoop::quit);

    if (!QProcess::startDetached(keeperPath, {QStringLiteral("--"), text})) {
        qCWarning(lcApp, "cannot start %s; the clipboard empties as Huemark ends", qPrintable(keeperPath));
        return;
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (clipboard->ownsClipboard())
        qCWarning(lcApp, "the clipboard keeper did not answer in time; the clipboard empties as Huemark ends");
}

} // namespace huemark
