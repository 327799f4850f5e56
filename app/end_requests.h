#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace huemark {

// Requests from outside to end the program: SIGTERM (a session ending, a
// kill), SIGHUP (the terminal it was started from closing) and SIGINT
// (Ctrl+C there). A signal handler may do next to nothing safely, so it
// only writes the signal's number into a socket pair; the event loop reads
// it there and emits requested(), in modal dialogs' loops too. A signal
// that was ignored when the program started (nohup) stays ignored. One
// object at a time; it restores what it changed as it goes.
class EndRequests final : public QObject
{
    Q_OBJECT
public:
    explicit EndRequests(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~EndRequests() override;

    // False when the socket pair could not be made; the signals then keep
    // their default effect.
    bool listening() const { return m_notifier != nullptr; }

signals:
    void requested(int signalNumber);

private:
    void readRequests();

    int m_read = -1;
    QSocketNotifier *m_notifier = nullptr;
    QList<int> m_handled;
};

} // namespace huemark
