#include "e2e/desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <sys/stat.h>

namespace huemark::desktop {

Result run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    Result result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QStringList windows(const QString &titlePattern, qint64 pid)
{
    // xdotool joins conditions with "or" unless told otherwise.
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible")};
    if (pid)
        arguments << QStringLiteral("--pid") << QString::number(pid);
    arguments << QStringLiteral("--name") << titlePattern;
    return run(QStringLiteral("xdotool"), arguments).out.split(u'\n', Qt::SkipEmptyParts);
}

QString waitForWindow(const QString &titlePattern, qint64 pid, int timeoutMs)
{
    QString found;
    waitFor(
        [&] {
            const QStringList matches = windows(titlePattern, pid);
            found = matches.isEmpty() ? QString() : matches.last();
            return !found.isEmpty();
        },
        timeoutMs);
    return found;
}

QSize windowSize(const QString &window)
{
    const QString out = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).out;
    int width = -1, height = -1;
    for (const QString &line : out.split(u'\n')) {
        if (line.startsWith(u"WIDTH="))
            width = line.mid(6).toInt();
        if (line.startsWith(u"HEIGHT="))
            height = line.mid(7).toInt();
    }
    return QSize(width, height);
}

QString windowType(const QString &window)
{
    const QString out = run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_TYPE")}).out;
    const qsizetype equals = out.indexOf(u'=');
    return equals < 0 ? QString() : out.mid(equals + 1).split(u',').first().trimmed();
}

int countPixels(const QString &window, QRgb color)
{
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"), window,
                                             QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
    if (!import.waitForFinished(10000))
        return -1;
    const QByteArray rgb = import.readAllStandardOutput();
    int count = 0;
    for (qsizetype at = 0; at + 2 < rgb.size(); at += 3) {
        if (uchar(rgb[at]) == qRed(color) && uchar(rgb[at + 1]) == qGreen(color) && uchar(rgb[at + 2]) == qBlue(color))
            ++count;
    }
    return count;
}

bool activate(const QString &window)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    return waitFor([&] { return activeWindow() == window; }, 5000);
}

QString activeWindow()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).out.trimmed();
}

void key(const QStringList &keys)
{
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
}

void type(const QString &text)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

QString clipboard()
{
    const Result result = run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}, 5000);
    return result.exitCode == 0 ? result.out : QString();
}

void setClipboard(const QString &text)
{
    // xclip stays behind to serve the text, so nothing may wait on its pipes.
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    xclip.waitForStarted();
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    xclip.waitForFinished();
    waitFor([&] { return clipboard() == text; }, 5000);
}

bool processRuns(const QString &name)
{
    return run(QStringLiteral("pgrep"), {QStringLiteral("-x"), name.left(15)}).exitCode == 0;
}

Home::Home()
{
    QDir().mkpath(configFolder());
    QDir().mkpath(runtimeFolder());
    ::chmod(QFile::encodeName(runtimeFolder()).constData(), 0700);
}

QString Home::configFolder() const
{
    return m_dir.filePath(QStringLiteral("config"));
}

QString Home::runtimeFolder() const
{
    return m_dir.filePath(QStringLiteral("runtime"));
}

QString Home::storeFile() const
{
    return configFolder() + QStringLiteral("/Huemark/Huemark.conf");
}

QString Home::logFile() const
{
    return m_dir.filePath(QStringLiteral("huemark.log"));
}

void Home::writeStore(const QByteArray &content)
{
    QDir().mkpath(configFolder() + QStringLiteral("/Huemark"));
    QFile file(storeFile());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

QByteArray Home::storeBytes() const
{
    QFile file(storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Home::stored(const QString &key) const
{
    return QSettings(storeFile(), QSettings::IniFormat).value(key).toString();
}

QStringList Home::storedKeys() const
{
    return QSettings(storeFile(), QSettings::IniFormat).allKeys();
}

Huemark::Huemark(const Home &home) : m_process(std::make_unique<QProcess>())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.configFolder());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.runtimeFolder());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    m_process->setProcessEnvironment(environment);
    m_process->setStandardOutputFile(home.logFile(), QIODevice::Append);
    m_process->setStandardErrorFile(home.logFile(), QIODevice::Append);
    // The program built beside the tests, or another copy (installed,
    // unpacked from the package) when HUEMARK_BINARY names one.
    m_process->start(qEnvironmentVariable("HUEMARK_BINARY", QStringLiteral(HUEMARK_BINARY)), {});
    m_process->waitForStarted();
}

Huemark::~Huemark()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

bool Huemark::waitForExit(int timeoutMs)
{
    return m_process->state() == QProcess::NotRunning || m_process->waitForFinished(timeoutMs);
}

bool Huemark::running()
{
    m_process->waitForFinished(0);
    return m_process->state() != QProcess::NotRunning;
}

void Huemark::kill()
{
    m_process->kill();
    m_process->waitForFinished();
}

} // namespace huemark::desktop
