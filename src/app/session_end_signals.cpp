#include "app/session_end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// [0] is read by the event loop, [1] written by the handler.
int pipeEnds[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGTERM, SIGHUP};
constexpr int SignalCount = int(sizeof(HandledSignals) / sizeof(HandledSignals[0]));
// The actions the signals had before, given back when the object goes; a
// signal ignored then (SIGHUP under nohup) keeps being ignored.
struct sigaction previousActions[SignalCount] = {};
bool installed[SignalCount] = {};

// Only what is safe inside a signal handler: write() of one byte.
extern "C" void WriteSignalByte(int signalNumber) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

void RestorePrevious() {
    for (int i = 0; i < SignalCount; ++i) {
        if (installed[i])
            ::sigaction(HandledSignals[i], &previousActions[i], nullptr);
        installed[i] = false;
    }
}

// Installs the handler for the signal unless it was ignored; false on failure.
bool Install(int i, const struct sigaction &action) {
    if (::sigaction(HandledSignals[i], nullptr, &previousActions[i]) != 0)
        return false;
    if (previousActions[i].sa_handler == SIG_IGN)
        return true;
    if (::sigaction(HandledSignals[i], &action, nullptr) != 0)
        return false;
    installed[i] = true;
    return true;
}

void ClosePipe() {
    for (int &end : pipeEnds) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}
} // namespace

SessionEndSignals::SessionEndSignals(QObject *parent) : QObject(parent) {
    if (pipeEnds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        return;
    // A full pipe must never block the handler.
    ::fcntl(pipeEnds[1], F_SETFL, ::fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < SignalCount; ++i) {
        if (!Install(i, action)) {
            RestorePrevious();
            ClosePipe();
            return;
        }
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEndSignals::readPipe);
}

SessionEndSignals::~SessionEndSignals() {
    if (notifier_ == nullptr)
        return;
    RestorePrevious();
    delete notifier_;
    ClosePipe();
}

void SessionEndSignals::readPipe() {
    char byte = 0;
    if (::read(pipeEnds[0], &byte, 1) == 1)
        emit received(static_cast<unsigned char>(byte));
}
