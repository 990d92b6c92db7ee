#include "platform/core_application.h"
#include "platform/process/quit_on_signals.h"

#include <QTimer>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kStorm[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kReady = 1;

// The moment of a program's life a storm of signals hits, run in a child of one thread.
enum class Moment
{
    StuckBeforeTheEventLoop, // as in a connect to a display that never answers
    AwayFromTheEventLoop,    // as in a flash or a clipboard wait
    HeldUpInTheEventLoop,    // as in a call to another program that does not answer
};

// Forks a child that reports on `ready` once it stands at `moment`; it ends with
// the event loop's code, or 3 if it ever gets past where it should end.
pid_t startChild(Moment moment, int ready)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    catchTerminationSignals();
    if (moment == Moment::StuckBeforeTheEventLoop) {
        [[maybe_unused]] ssize_t n = write(ready, &kReady, 1);
        for (;;)
            pause();
    }
    QCoreApplication& application = testApplication();
    quitOnTerminationSignals([] { QCoreApplication::exit(0); });
    if (moment == Moment::HeldUpInTheEventLoop) {
        QTimer::singleShot(0, [ready] {
            [[maybe_unused]] ssize_t n = write(ready, &kReady, 1);
            std::this_thread::sleep_for(30s);
            _exit(3);
        });
        _exit(application.exec());
    }
    [[maybe_unused]] ssize_t n = write(ready, &kReady, 1);
    std::this_thread::sleep_for(300ms);
    _exit(application.exec());
}

// The child's exit code, or -1 if it has not ended within `limit`.
int awaitEnd(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(QuitOnSignals, AnyStormAtAnyMomentEndsTheProgramWithCodeZero)
{
    for (const Moment moment : {Moment::StuckBeforeTheEventLoop, Moment::AwayFromTheEventLoop,
                                Moment::HeldUpInTheEventLoop}) {
        SCOPED_TRACE(static_cast<int>(moment));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = startChild(moment, pipeFds[1]);
        char byte = 0;
        ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
        // Far more than a socket buffer holds, while the loop takes none of them.
        for (int i = 0; i < 5000; ++i)
            kill(child, kStorm[i % 3]);
        EXPECT_EQ(awaitEnd(child, 2s), 0);
        close(pipeFds[0]);
        close(pipeFds[1]);
    }
}

// Each signal once, and a storm that goes on for longer than the wait: the end comes
// about a second after the first signal, whatever follows it.
TEST(QuitOnSignals, ALoopHeldUpInAWaitEndsWithCodeZeroAboutASecondAfterTheFirstSignal)
{
    constexpr int kAllOfThem = 0;
    for (const int sent : {SIGTERM, SIGINT, SIGHUP, kAllOfThem}) {
        SCOPED_TRACE(sent);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = startChild(Moment::HeldUpInTheEventLoop, pipeFds[1]);
        char ready = 0;
        ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
        const auto first = std::chrono::steady_clock::now();
        kill(child, sent == kAllOfThem ? kStorm[0] : sent);
        int status = 0;
        for (int i = 1; waitpid(child, &status, WNOHANG) == 0; ++i) {
            if (std::chrono::steady_clock::now() - first > 3s) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            if (sent == kAllOfThem)
                kill(child, kStorm[i % 3]);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - first, 1500ms);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        close(pipeFds[0]);
        close(pipeFds[1]);
    }
}

} // namespace
