#include "app/display_watch.h"

#include <QList>

#include <cstdio>
#include <cstdlib>

namespace huemark::DisplayWatch {

namespace {

struct Held
{
    QtMsgType type;
    QByteArray category;
    QString message;
};

QtMessageHandler previous = nullptr;
bool holding = false;
bool platformWasNamed = false;
QList<Held> held;
std::function<void()> whenLost;
bool lost = false;

QString firstLine(const QString &text)
{
    return text.section(u'\n', 0, 0).trimmed();
}

void endAfterLoss()
{
    whenLost();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void watch(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (holding) {
        if (type == QtFatalMsg) {
            QStringList said;
            for (const Held &one : std::as_const(held))
                said.append(one.message);
            const std::string line = noDisplayLine(said, message, !qgetenv("DISPLAY").isEmpty(),
                                                   !qgetenv("WAYLAND_DISPLAY").isEmpty(), platformWasNamed);
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
        held.append({type, QByteArray(context.category), message});
        return;
    }
    previous(type, context, message);
    if (lost || !whenLost || !saysTheDisplayWentAway(type, context.category, message))
        return;
    lost = true;
    // Qt calls exit() right after the warning: a handler registered now is
    // the first to run then, before any of the program's or Qt's statics
    // are destroyed, and outside this message handler, whose own messages
    // Qt would print bare. After a fatal message Qt aborts instead, so that
    // one is dealt with here and now.
    if (type == QtFatalMsg)
        endAfterLoss();
    std::atexit(endAfterLoss);
}

} // namespace

void holdUntilStarted(bool platformNamed)
{
    platformWasNamed = platformNamed;
    holding = true;
    previous = qInstallMessageHandler(watch);
}

void started(std::function<void()> onLost)
{
    holding = false;
    whenLost = std::move(onLost);
    const QList<Held> said = std::exchange(held, {});
    for (const Held &one : said) {
        const QMessageLogContext context(nullptr, 0, nullptr, one.category.isEmpty() ? "default" : one.category.constData());
        previous(one.type, context, one.message);
    }
}

bool saysTheDisplayWentAway(QtMsgType type, const char *category, const QString &message)
{
    // Qt 6's words, from its X11 and Wayland platforms, in the default
    // category or its own.
    const QByteArray from(category ? category : "default");
    if (type == QtDebugMsg || type == QtInfoMsg || !(from == "default" || from.startsWith("qt.qpa")))
        return false;
    return message.startsWith(u"The X11 connection broke") || message.startsWith(u"The Wayland connection broke")
        || message.startsWith(u"The Wayland connection experienced a fatal error");
}

std::string noDisplayLine(const QStringList &qtSaid, const QString &fatal, bool displaySet, bool waylandSet,
                          bool platformNamed)
{
    if (!platformNamed && !displaySet && !waylandSet)
        return "huemark: no display to show Huemark on: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
    // What the window system said first is its cause; Qt's own summary comes last.
    QString cause = qtSaid.isEmpty() ? firstLine(fatal) : firstLine(qtSaid.first());
    for (QChar &c : cause) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return "huemark: cannot open the display (" + cause.toStdString() + ")\n";
}

} // namespace huemark::DisplayWatch
