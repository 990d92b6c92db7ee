#include "platform/clipboard/wayland/selection_send.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes as much as the pipe takes now; false once the write is over (all sent,
// or the reader gone). A reader that closed its end gets EPIPE, not our death.
bool writeSome(int fd, QByteArray& rest)
{
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t written;
    do
        written = write(fd, rest.constData(), std::size_t(rest.size()));
    while (written < 0 && errno == EINTR);
    if (written < 0 && errno == EPIPE) {
        const timespec now = {};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (written < 0)
        return errno == EAGAIN;
    rest.remove(0, written);
    return !rest.isEmpty();
}

} // namespace

void sendToPipe(int fd, const QByteArray& data, QObject* owner)
{
    QByteArray rest = data;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (!writeSome(fd, rest)) {
        close(fd);
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Write, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, fd, rest]() mutable {
                         if (writeSome(fd, rest))
                             return;
                         notifier->setEnabled(false);
                         close(fd);
                         notifier->deleteLater();
                     });
}
