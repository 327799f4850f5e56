#include "platform/clipboard_handover.h"

#include "platform/logging.h"
#include "platform/window_system.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>


namespace huemark {

namespace {

constexpr int KeeperPatienceMs = 2000;

} // namespace

bool handOverAfterDisplayLoss(const QString &heldText)
{
    const QString wlCopy =
        windowSystem() == WindowSystem::XWayland ? QStandardPaths::findExecutable(QStringLiteral("wl-copy")) : QString();
    if (heldText.isEmpty() || wlCopy.isEmpty())
        return false;
    // Never destroyed: that would kill it, and with it the text.
    auto *process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(wlCopy, {QStringLiteral("--"), heldText});
    return process->waitForFinished(KeeperPatienceMs) && process->exitStatus() == QProcess::NormalExit
        && process->exitCode() == 0;
}

QString clipboardKeeperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/huemark-keep-clipboard");
}

void handOverClipboard(const QString &keeperPath)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Through XWayland the X keeper is of no use: the compositor claims the
    // X clipboard manager's part and drops what it is handed (wlroots
    // does), so the text must reach the Wayland clipboard itself.
    const WindowSystem system = windowSystem();
    const bool wayland = onWaylandDesktop(system);
    if (system == WindowSystem::Other || !clipboard->ownsClipboard())
        return;
    const QString text = clipboard->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return;

    // The sign that the text has changed hands is this program losing the
    // clipboard: an X selection event, or on Wayland the compositor
    // cancelling this program's offer. Under XWayland nothing less will
    // do: an X owner that leaves before the compositor has taken the X
    // clipboard over empties the Wayland one too. wl-copy serves from a
    // copy of itself, made once it holds the clipboard; the first one
    // ending says that copy is there.
    QEventLoop loop;
    bool taken = false;
    bool helperReady = !wayland; // the keeper runs detached
    bool helperFailed = false;
    const auto settled = [&] {
        if (helperFailed || (taken && helperReady))
            loop.quit();
    };
    QObject::connect(clipboard, &QClipboard::changed, &loop, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            taken = true;
        settled();
    });
    QTimer::singleShot(KeeperPatienceMs, &loop, &QEventLoop::quit);

    QString helper = keeperPath;
    QProcess *wlCopy = nullptr;
    if (wayland) {
        helper = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
        if (helper.isEmpty()) {
            qCWarning(lcApp, "wl-copy (Debian package wl-clipboard) is not installed; the clipboard empties as Huemark ends");
            return;
        }
        // Never destroyed while it runs: that would kill it, and with it
        // the text. It says what went wrong on standard error.
        wlCopy = new QProcess;
        wlCopy->setStandardInputFile(QProcess::nullDevice());
        wlCopy->setStandardOutputFile(QProcess::nullDevice());
        wlCopy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(wlCopy, &QProcess::errorOccurred, &loop, [&] {
            helperFailed = true;
            settled();
        });
        QObject::connect(wlCopy, &QProcess::finished, &loop, [&](int exitCode, QProcess::ExitStatus status) {
            helperReady = status == QProcess::NormalExit && exitCode == 0;
            helperFailed = !helperReady;
            settled();
        });
        wlCopy->start(helper, {QStringLiteral("--"), text});
    } else if (!QProcess::startDetached(keeperPath, {QStringLiteral("--"), text})) {
        helperFailed = true;
    }

    if (!helperFailed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (helperFailed)
        qCWarning(lcApp, "%s did not take the clipboard; the clipboard empties as Huemark ends", qPrintable(helper));
    else if (clipboard->ownsClipboard())
        qCWarning(lcApp, "%s did not take the clipboard in time; the clipboard empties as Huemark ends", qPrintable(helper));
    if (wlCopy && wlCopy->state() == QProcess::NotRunning)
        delete wlCopy;
}

} // namespace huemark
