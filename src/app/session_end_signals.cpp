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

// Only what is safe inside a signal handler: write() of one byte.
extern "C" void WriteSignalByte(int signalNumber) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

void RestoreDefaults() {
    for (const int number : HandledSignals)
        std::signal(number, SIG_DFL);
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
    for (const int number : HandledSignals) {
        if (::sigaction(number, &action, nullptr) != 0) {
            RestoreDefaults();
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
    RestoreDefaults();
    delete notifier_;
    ClosePipe();
}

void SessionEndSignals::readPipe() {
    char byte = 0;
    if (::read(pipeEnds[0], &byte, 1) == 1)
        emit received(static_cast<unsigned char>(byte));
}
