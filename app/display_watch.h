#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <string>

// Qt's messages, watched for the two ways a display can fail the program:
// none to be had at the start, where Qt aborts, and the connection to it
// breaking later, where Qt ends the program with exit(1) at once. Neither
// is a crash; both end in one clear line and a non-zero exit, and a
// connection that breaks leaves what can be saved saved.
namespace huemark::DisplayWatch {

// From now until started(): Qt's messages are held back. A fatal one (no
// window system could be started) ends the program with one line on
// standard error and exit code 1.
void holdUntilStarted(bool platformNamed);
// Says what was held back. From now on, when Qt says that the connection
// to the display broke, onLost runs once as Qt ends the program, before
// anything is torn down, and the program ends with exit code 1.
void started(std::function<void()> onLost);

// Whether a message of Qt's says that the display connection broke.
bool saysTheDisplayWentAway(QtMsgType type, const char *category, const QString &message);
// The line for a start without a display, from what Qt said while it
// tried and what the environment names.
std::string noDisplayLine(const QStringList &qtSaid, const QString &fatal, bool displaySet, bool waylandSet,
                          bool platformNamed);

} // namespace huemark::DisplayWatch
