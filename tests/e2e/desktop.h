#pragma once

#include <QProcess>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Drives a real X display from outside, as a person at the keyboard would:
// xdotool for windows and keys, xclip for the clipboard. Every wait is on a
// condition, polled, with a generous limit for slow machines.
namespace huemark::desktop {

constexpr int Patience = 20000;

struct Result
{
    int exitCode = -1;
    QString out;
};

Result run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);
bool waitFor(const std::function<bool()> &condition, int timeoutMs = Patience);

// Visible top-level windows whose title matches the pattern (a regular
// expression), of one process when pid is given.
QStringList windows(const QString &titlePattern, qint64 pid = 0);
QString waitForWindow(const QString &titlePattern, qint64 pid = 0, int timeoutMs = Patience);
QSize windowSize(const QString &window);
// The window's _NET_WM_WINDOW_TYPE, e.g. "_NET_WM_WINDOW_TYPE_DIALOG".
QString windowType(const QString &window);
// How many pixels of the window have exactly this colour.
int countPixels(const QString &window, QRgb color);
bool activate(const QString &window);
QString activeWindow();
void key(const QStringList &keys);
void type(const QString &text);

QString clipboard();
void setClipboard(const QString &text);
bool processRuns(const QString &name);

// A home of its own for one copy of the program: settings, runtime folder,
// and what it writes to standard error.
class Home
{
public:
    Home();
    QString configFolder() const;
    QString runtimeFolder() const;
    QString storeFile() const;
    QString logFile() const;
    void writeStore(const QByteArray &content);
    QByteArray storeBytes() const;
    // A value as a new process reads it from the file.
    QString stored(const QString &key) const;
    QStringList storedKeys() const;

private:
    QTemporaryDir m_dir;
};

// The built program, started in a home.
class Huemark
{
public:
    explicit Huemark(const Home &home);
    ~Huemark();

    qint64 pid() const { return m_process->processId(); }
    bool waitForExit(int timeoutMs = Patience);
    bool running();
    int exitCode() const { return m_process->exitCode(); }
    void kill();
    QString mainWindow(int timeoutMs = Patience) { return waitForWindow(QStringLiteral("^Huemark$"), pid(), timeoutMs); }

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace huemark::desktop
