#include "platform/process/single_instance.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The variables that name a display or a session, as a start finds them.
using Environment = std::vector<std::pair<const char*, std::string>>;
constexpr const char* kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                             "XDG_SESSION_ID", "XDG_SESSION_TYPE"};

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

    // Runs acquireSingleInstance in a child on `display`; the child reports on `report`
    // and keeps the marker until it is killed.
    pid_t startHolder(const std::string& display, int report)
    {
        return startHolder(Environment{{"DISPLAY", display}}, report);
    }

    pid_t startHolder(const Environment& environment, int report)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            if (runAs && (setgid(runAs) != 0 || setuid(runAs) != 0))
                _exit(1);
            for (const char* variable : kDisplayVariables)
                unsetenv(variable);
            for (const auto& [variable, value] : environment)
                setenv(variable, value.c_str(), 1);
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
    uid_t runAs = 0; // holders run as this user when not 0
};

TEST_F(SingleInstance, SecondStartOnTheSameDisplayIsRefusedAnotherDisplayRuns)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t first = startHolder(":1", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    const pid_t second = startHolder(":1", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '0');
    const pid_t other = startHolder(":2", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    for (pid_t pid : {first, second, other})
        stop(pid);
}

TEST_F(SingleInstance, AKilledHolderLeavesNoStaleMarker)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    stop([&] {
        const pid_t holder = startHolder(":3", pipeFds[1]);
        EXPECT_EQ(awaitReport(pipeFds[0]), '1');
        return holder;
    }());
    const pid_t next = startHolder(":3", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    stop(next);
}

TEST_F(SingleInstance, OfManySimultaneousStartsExactlyOneSurvives)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::vector<pid_t> holders;
    for (int i = 0; i < 30; ++i)
        holders.push_back(startHolder(":4", pipeFds[1]));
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
    const pid_t holder = startHolder(":5", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    EXPECT_TRUE(std::filesystem::is_empty(runtimeDir));
    const pid_t second = startHolder(":5", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '0'); // the private fallback still guards
    stop(holder);
    stop(second);
}

// Whether X programs here can be started on `display` at all: libxcb 1.17 no longer
// takes "unix:N", which earlier ones read as ":N".
bool xcbReadsDisplay(const char* display)
{
    char* host = nullptr;
    int number = 0;
    int screen = 0;
    const bool reads = xcb_parse_display(display, &host, &number, &screen) != 0;
    std::free(host);
    return reads;
}

// Each group spells one display server in several ways: the first start holds the
// marker and every other spelling is refused.
TEST_F(SingleInstance, OneDisplayServerHoweverItIsSpelledGetsOneInstance)
{
    const std::string socket = runtimeDir + "/wayland-7";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_symlink(socket, runtimeDir + "/wayland-alias");

    std::vector<std::vector<Environment>> groups = {
        {{{"DISPLAY", ":6"}},
         {{"DISPLAY", ":6.0"}},
         {{"DISPLAY", "unix/:6.1"}},
         {{"DISPLAY", ":6"}, {"XDG_SESSION_ID", "c2"}},
         {{"DISPLAY", ":6"}, {"XDG_SESSION_ID", "c3"}, {"XDG_SESSION_TYPE", "x11"}}},
        {{{"DISPLAY", "Remote:6"}}, {{"DISPLAY", "remote:6.0"}}, {{"DISPLAY", "tcp/remote:6"}}},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-7"}},
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", socket}},
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-alias"}},
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", "wayland-7"},
          {"XDG_SESSION_ID", "c4"}}},
    };
    if (xcbReadsDisplay("unix:6"))
        groups.front().push_back({{"DISPLAY", "unix:6"}});
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::vector<pid_t> holders;
    for (const auto& spellings : groups) {
        for (std::size_t i = 0; i < spellings.size(); ++i) {
            SCOPED_TRACE(spellings[i].front().second + " " + spellings[i].back().second);
            holders.push_back(startHolder(spellings[i], pipeFds[1]));
            EXPECT_EQ(awaitReport(pipeFds[0]), i == 0 ? '1' : '0');
        }
    }
    for (pid_t pid : holders)
        stop(pid);
    close(listener);
}

// The first start finds no runtime directory; the toolkit would make it later.
TEST_F(SingleInstance, AMissingRuntimeDirectoryIsChosenByEveryStart)
{
    const std::string missing = runtimeDir + "/not-yet";
    setenv("XDG_RUNTIME_DIR", missing.c_str(), 1);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t first = startHolder(":8", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    mkdir(missing.c_str(), 0700); // what the toolkit does once it runs
    const pid_t second = startHolder(":8", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '0');
    EXPECT_FALSE(std::filesystem::is_empty(missing));
    stop(first);
    stop(second);
}

TEST_F(SingleInstance, AMarkerThatCannotBeWrittenStillGuards)
{
    // File modes do not bind root: the holders run as an ordinary user then.
    if (geteuid() == 0) {
        runAs = 65534;
        ASSERT_EQ(chown(runtimeDir.c_str(), runAs, runAs), 0);
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t first = startHolder(":9", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    for (const auto& marker : std::filesystem::directory_iterator(runtimeDir))
        chmod(marker.path().c_str(), 0400);
    const pid_t second = startHolder(":9", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '0');
    stop(first);
    stop(second);
}

// Written through a link, the runtime directory is the same directory, with the same
// marker, whichever spelling starts first.
TEST_F(SingleInstance, ARuntimeDirectoryWrittenThroughALinkIsTheSameDirectory)
{
    const std::string link = runtimeDir + ".link";
    std::filesystem::create_symlink(runtimeDir, link);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const std::pair<std::string, std::string> orders[] = {{runtimeDir, link}, {link, runtimeDir}};
    for (const auto& [first, second] : orders) {
        SCOPED_TRACE(first);
        const pid_t holder =
            startHolder({{"DISPLAY", ":10"}, {"XDG_RUNTIME_DIR", first}}, pipeFds[1]);
        EXPECT_EQ(awaitReport(pipeFds[0]), '1');
        const pid_t refused =
            startHolder({{"DISPLAY", ":10"}, {"XDG_RUNTIME_DIR", second}}, pipeFds[1]);
        EXPECT_EQ(awaitReport(pipeFds[0]), '0');
        stop(holder);
        stop(refused);
    }
    std::filesystem::remove(link);
}

// What a descriptor gives up to the end of its first line, waiting at most five
// seconds for each piece: a writer may hand a line over in pieces.
std::string readLine(int fd)
{
    std::string line;
    char piece[512];
    pollfd said{fd, POLLIN, 0};
    while (!line.ends_with('\n') && poll(&said, 1, 5000) == 1) {
        const ssize_t got = read(fd, piece, sizeof piece);
        if (got <= 0)
            break;
        line.append(piece, std::size_t(got));
    }
    return line;
}

// Whatever else stands at the marker's path, the start neither blocks nor takes it
// for a marker: it runs without the guard and says so in one line.
TEST_F(SingleInstance, SomethingElseAtTheMarkersPathIsSaidAndNotUsed)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t holder = startHolder(":11", pipeFds[1]);
    EXPECT_EQ(awaitReport(pipeFds[0]), '1');
    stop(holder);
    const std::filesystem::path marker = std::filesystem::directory_iterator(runtimeDir)->path();
    const std::filesystem::path elsewhere = runtimeDir + "/elsewhere";
    std::ofstream(elsewhere).put('x');
    // What stands there, how it is made, and the reason the start gives.
    struct Kind
    {
        const char* name;
        void (*make)(const std::filesystem::path& at);
        std::string reason;
    };
    const Kind kinds[] = {
        {"fifo", [](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
         "not a regular file"},
        {"directory",
         [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
         std::strerror(EISDIR)},
        {"link",
         [](const std::filesystem::path& at) {
             std::filesystem::create_symlink(at.parent_path() / "elsewhere", at);
         },
         std::strerror(ELOOP)},
        {"socket",
         [](const std::filesystem::path& at) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             at.string().copy(address.sun_path, sizeof address.sun_path - 1);
             const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(listener);
         },
         std::strerror(ENXIO)},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::filesystem::remove(marker);
        kind.make(marker);
        int errors[2];
        ASSERT_EQ(pipe(errors), 0);
        const pid_t start = fork();
        if (start == 0) {
            dup2(errors[1], STDERR_FILENO);
            setenv("DISPLAY", ":11", 1);
            _exit(acquireSingleInstance() ? 1 : 0);
        }
        close(errors[1]);
        const std::string line = readLine(errors[0]);
        if (!line.ends_with('\n'))
            kill(start, SIGKILL);
        close(errors[0]);
        int status = 0;
        ASSERT_EQ(waitpid(start, &status, 0), start);
        EXPECT_TRUE(WIFEXITED(status)) << "the start blocked";
        EXPECT_EQ(WEXITSTATUS(status), 1); // it runs, without the guard
        EXPECT_EQ(line, "zinpod: the single-instance marker " + marker.string() +
                            " cannot be used (" + kind.reason + "); running without it.\n");
        std::filesystem::remove_all(marker);
    }
}

} // namespace
