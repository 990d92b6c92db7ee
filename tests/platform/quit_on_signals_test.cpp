#include "core_application.h"
#include "platform/quit_on_signals.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kStorm[] = {SIGTERM, SIGINT, SIGHUP};

// The moment of a program's life a storm of signals hits, run in a child of one thread.
enum class Moment
{
    StuckBeforeTheEventLoop, // as in a connect to a display that never answers
    AwayFromTheEventLoop,    // as in a flash or a clipboard wait
};

// Forks a child that reports on `ready` once it stands at `moment`; it ends with
// the event loop's code, or 3 if it ever gets past where it should end.
pid_t startChild(Moment moment, int ready)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    catchTerminationSignals();
    const char byte = 1;
    if (moment == Moment::StuckBeforeTheEventLoop) {
        [[maybe_unused]] ssize_t n = write(ready, &byte, 1);
        for (;;)
            pause();
    }
    QCoreApplication& application = testApplication();
    quitOnTerminationSignals([] { QCoreApplication::exit(0); });
    [[maybe_unused]] ssize_t n = write(ready, &byte, 1);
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
    for (const Moment moment : {Moment::StuckBeforeTheEventLoop, Moment::AwayFromTheEventLoop}) {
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

} // namespace
