/*
 * Carries signals from an asynchronous handler into the event loop through a non-blocking socket
 * pair. The pair has to exist before a handler is installed, because onSignal writes to the
 * file-level requestsWrite. The destructor goes the other way round: signals first, descriptors
 * after.
 */
#include "app/end_requests.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace huemark {

namespace {

// Written by the handler, so a plain int that is set before any handler is.
volatile sig_atomic_t requestsWrite = -1;

void onSignal(int signalNumber)
{
    // The signal may land between a system call and the code that checks its errno, so a failed
    // write here must not show through.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // Nothing to do when the pair is full: a request is waiting already.
    [[maybe_unused]] const ssize_t written = ::write(requestsWrite, &number, 1);
    errno = saved;
}

} // namespace

EndRequests::EndRequests(std::initializer_list<int> signalNumbers, QObject *parent) : QObject(parent)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    m_read = pair[0];
    requestsWrite = pair[1];
    m_notifier = new QSocketNotifier(m_read, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::readRequests);

    for (const int number : signalNumbers) {
        struct sigaction before {};
        if (::sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onSignal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(number, &action, nullptr) == 0)
            m_handled.append(number);
    }
}

EndRequests::~EndRequests()
{
    for (const int number : std::as_const(m_handled))
        ::signal(number, SIG_DFL);
    if (m_read >= 0) {
        const int write = requestsWrite;
        requestsWrite = -1;
        ::close(write);
        ::close(m_read);
    }
}

void EndRequests::readRequests()
{
    unsigned char number = 0;
    // Empties the pair, so two waiting signals give two emissions; on an empty pair the
    // non-blocking read fails and ends the loop.
    while (::read(m_read, &number, 1) == 1)
        emit requested(number);
}

} // namespace huemark
