// Start-up of the built program on sway's headless backend, natively and
// through XWayland, side by side in one run: from the start of the process
// to sway's "new window" event, and the peak memory a moment later. Each
// round has a desktop of its own, so that the first copy through XWayland
// also pays for starting XWayland, as the first X program of a session
// does. Only ratios mean anything; the machine is shared.
//
//   wayland_startup_bench [ROUNDS]

#include "wayland/sway.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace huemark::wayland;

namespace {

enum class Candidate { Wayland, XWaylandFirst, XWayland };

const char *label(Candidate candidate)
{
    switch (candidate) {
    case Candidate::Wayland:
        return "wayland";
    case Candidate::XWaylandFirst:
        return "xwayland-first";
    case Candidate::XWayland:
        return "xwayland";
    }
    return "";
}

qint64 statusKiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1StringView(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Run
{
    double startMs = -1;
    double peakMiB = -1;
};

// sway's window events, one JSON object a line.
class WindowEvents
{
public:
    explicit WindowEvents(const Sway &sway)
    {
        m_process = sway.start(QStringLiteral("swaymsg"), {QStringLiteral("-r"), QStringLiteral("-m"), QStringLiteral("-t"), QStringLiteral("subscribe"), QStringLiteral("[\"window\", \"tick\"]")},
                               sway.environment(), QString());
        m_process->setReadChannel(QProcess::StandardOutput);
        // sway answers a new subscription to ticks with a first tick.
        m_ready = waitFor([](const QJsonObject &event) { return event.value(QStringLiteral("first")).toBool(); });
    }
    ~WindowEvents()
    {
        m_process->kill();
        m_process->waitForFinished();
    }
    bool ready() const { return m_ready; }
    // Waits for the event about a new window of the process; returns false
    // when none came in time.
    bool waitForNewWindow(qint64 pid)
    {
        return waitFor([pid](const QJsonObject &event) {
            return event.value(QStringLiteral("change")).toString() == u"new"
                && event.value(QStringLiteral("container")).toObject().value(QStringLiteral("pid")).toInteger() == pid;
        });
    }

private:
    bool waitFor(const std::function<bool(const QJsonObject &)> &wanted, int timeoutMs = Patience)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            while (m_process->canReadLine()) {
                if (wanted(QJsonDocument::fromJson(m_process->readLine()).object()))
                    return true;
            }
            m_process->waitForReadyRead(int(std::max<qint64>(1, timeoutMs - waited.elapsed())));
        }
        return false;
    }

    std::unique_ptr<QProcess> m_process;
    bool m_ready = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const QString binary = QStringLiteral(HUEMARK_BINARY);
    std::map<Candidate, std::vector<double>> startMs, peakMiB;
    std::vector<double> xwaylandMiB;

    // One round more than counted, first, to warm the caches.
    for (int round = -1; round < rounds; ++round) {
        Sway sway;
        if (!sway.ok()) {
            std::fprintf(stderr, "no desktop: %s\n", qPrintable(sway.error()));
            return 1;
        }
        const QString program = sway.reachableProgramFolder(QFileInfo(binary).path()) + QStringLiteral("/huemark");
        sway.writeFile(sway.configFolder() + QStringLiteral("/Huemark/Huemark.conf"), "[Option]\nLanguage=100\n");
        WindowEvents events(sway);
        if (!events.ready()) {
            std::fprintf(stderr, "no window events from sway\n");
            return 1;
        }

        // The first X program of the desktop comes before the second;
        // the native one takes turns with both.
        std::vector<Candidate> order{Candidate::XWaylandFirst, Candidate::XWayland};
        order.insert(order.begin() + (round + 3) % 3, Candidate::Wayland);
        for (const Candidate candidate : order) {
            QProcessEnvironment environment = sway.environment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                               candidate == Candidate::Wayland ? QStringLiteral("wayland") : QStringLiteral("xcb"));
            QElapsedTimer clock;
            clock.start();
            auto huemark = sway.start(program, {}, environment, sway.folder() + QStringLiteral("/huemark.log"));
            Run run;
            if (events.waitForNewWindow(huemark->processId())) {
                run.startMs = double(clock.nsecsElapsed()) / 1e6;
                // Memory once the window has been drawn and has settled.
                QThread::msleep(500);
                run.peakMiB = double(statusKiB(huemark->processId(), "VmHWM")) / 1024;
            }
            if (round >= 0 && run.startMs >= 0) {
                startMs[candidate].push_back(run.startMs);
                peakMiB[candidate].push_back(run.peakMiB);
            }
            const View window = sway.waitForView(QStringLiteral("^Huemark$"), huemark->processId(), 5000);
            if (window.valid())
                sway.close(window);
            if (!huemark->waitForFinished(10000))
                huemark->kill();
            huemark->waitForFinished();
        }
        if (round >= 0) {
            for (const auto &[pid, name] : sway.processes()) {
                if (name == u"Xwayland")
                    xwaylandMiB.push_back(double(statusKiB(pid, "VmHWM")) / 1024);
            }
        }
        const QStringList killed = sway.stop();
        if (!killed.isEmpty())
            std::fprintf(stderr, "had to kill: %s\n", qPrintable(killed.join(u' ')));
    }

    const auto at = [&](std::map<Candidate, std::vector<double>> &values, Candidate candidate) {
        return median(values[candidate]);
    };
    std::printf("%d rounds; medians\n", rounds);
    std::printf("  start to window:  wayland %.0f ms   xwayland %.0f ms   xwayland-first %.0f ms\n",
                at(startMs, Candidate::Wayland), at(startMs, Candidate::XWayland), at(startMs, Candidate::XWaylandFirst));
    std::printf("  peak memory:      wayland %.1f MiB  xwayland %.1f MiB  (Xwayland itself %.1f MiB)\n",
                at(peakMiB, Candidate::Wayland), at(peakMiB, Candidate::XWayland), median(xwaylandMiB));
    std::printf("ratios\n");
    std::printf("  start to window:  xwayland/wayland = %.2f   xwayland-first/wayland = %.2f\n",
                at(startMs, Candidate::XWayland) / at(startMs, Candidate::Wayland),
                at(startMs, Candidate::XWaylandFirst) / at(startMs, Candidate::Wayland));
    std::printf("  peak memory:      xwayland/wayland = %.2f\n",
                at(peakMiB, Candidate::XWayland) / at(peakMiB, Candidate::Wayland));
    for (const Candidate candidate : {Candidate::Wayland, Candidate::XWayland, Candidate::XWaylandFirst}) {
        if (startMs[candidate].size() != size_t(rounds))
            std::printf("  (%s: %zu of %d runs counted)\n", label(candidate), startMs[candidate].size(), rounds);
    }
    return 0;
}
