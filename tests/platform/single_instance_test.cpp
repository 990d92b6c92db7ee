#include "platform/single_instance.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class SingleInstance : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zinpod-marker-XXXXXX";
        runtimeDir = mkdtemp(pattern);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(runtimeDir); }

    // Runs acquireSingleInstance in a child in `session`; the child reports on `report`
    // and keeps the marker until it is killed.
    pid_t startHolder(const std::string& session, int report)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_SESSION_ID", session.c_str(), 1);
            const char got = acquireSingleInstance() ? '1' : '0';
            [[maybe_unused]] ssize_t n = write(report, &got, 1);
            pause();
            _exit(0);
        }
        return pid;
    }

    char awaitReport(int report)
    {
        char got = '?';
        EXPECT_EQ(read(report, &got, 1), 1);
        return got;
    }

    static void stop(pid_t pid)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    std::string runtimeDir;
};

TEST_F(SingleInstance, SecondStartInTheSameSessionIsRefusedAnotherSessionRuns)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t first = startHolder("one", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    const pid_t second = startHolder("one", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '0');
    const pid_t other = startHolder("two", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    for (pid_t pid : {first, second, other})
        stop(pid);
}

TEST_F(SingleInstance, AKilledHolderLeavesNoStaleMarker)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    stop([&] {
        const pid_t holder = startHolder("killed", pipeFds[1]);
        EXPECT_EQ(awaitReport(pipeFds[0]), '1');
        return holder;
    }());
    const pid_t next = startHolder("killed", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    stop(next);
}

TEST_F(SingleInstance, OfManySimultaneousStartsExactlyOneSurvives)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::vector<pid_t> holders;
    for (int i = 0; i < 30; ++i)
        holders.push_back(startHolder("race", pipeFds[1]));
    int winners = 0;
    for (std::size_t i = 0; i < holders.size(); ++i)
        winners += awaitReport(pipeFds[0]) == '1';
    EXPECT_EQ(winners, 1);
    for (pid_t pid : holders)
        stop(pid);
}

TEST_F(SingleInstance, ARuntimeDirectoryOthersCanEnterIsNotUsed)
{
    chmod(runtimeDir.c_str(), 0755);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t holder = startHolder("shared-dir", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    EXPECT_TRUE(std::filesystem::is_empty(runtimeDir));
    const pid_t second = startHolder("shared-dir", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '0'); // the private fallback still guards
    stop(holder);
    stop(second);
}

} // namespace
