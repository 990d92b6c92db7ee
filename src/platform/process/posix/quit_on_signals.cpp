#include "platform/process/quit_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Until the event loop can take a signal there is nothing to clean up, and the
// start may be stuck in a connect to a display that never answers; once the loop
// has been told, a further signal must not wait for it either.
enum class Stage
{
    Starting,
    Running,
    Ending
};

// The event loop has this long to take a signal before the process ends without it:
// the loop may be held up in a call that waits.
constexpr unsigned kLoopWaitSeconds = 1;

int signalPipe[2] = {-1, -1};
std::atomic<Stage> stage{Stage::Starting};
std::atomic<bool> deadlineSet{false};
static_assert(std::atomic<Stage>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// Only async-signal-safe work here, and nothing that can block: one pending byte
// tells the event loop, a full socket already has one. The first signal also sets the
// loop's deadline, which later ones do not push back.
void onSignal(int)
{
    if (stage.load() != Stage::Running)
        _exit(0);
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = send(signalPipe[0], &byte, 1, MSG_DONTWAIT);
    if (!deadlineSet.exchange(true))
        alarm(kLoopWaitSeconds);
    errno = saved;
}

void onLoopDeadline(int)
{
    _exit(0);
}

} // namespace

void catchTerminationSignals()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        signalPipe[0] = signalPipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP, SIGINT})
        sigaction(number, &action, nullptr);
    action.sa_handler = onLoopDeadline;
    sigaction(SIGALRM, &action, nullptr);
}

void quitOnTerminationSignals(std::function<void()> quit)
{
    if (signalPipe[1] < 0)
        return;
    auto* notifier =
        new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, quit = std::move(quit)] {
                         stage.store(Stage::Ending);
                         alarm(0);
                         notifier->setEnabled(false);
                         quit();
                     });
    stage.store(Stage::Running);
}
