// The seat's selection where the compositor cannot give it: what matters is that a
// copy never blocks or crashes, whatever the socket behind WAYLAND_DISPLAY does.
#include "platform/clipboard/seat_clipboard.h"
#include "platform/core_application.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void handleEvents()
{
    // Fifty rounds with a millisecond's sleep give the sockets time to deliver. processEvents()
    // does not carry out deleteLater() outside a running event loop, so the deferred deletions are
    // sent explicitly.
    for (int round = 0; round < 50; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        usleep(1000);
    }
}

// A socket where a compositor would be, which accepts and then does as told.
class FakeCompositor : public testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        char pattern[] = "/tmp/zinpod-seat-XXXXXX";
        runtimeDir = mkdtemp(pattern);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "wayland-test", 1);
        // Non-blocking, so that acceptAll() ends once no connection is waiting.
        listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = runtimeDir + "/wayland-test";
        // The address was zeroed and at most all but its last byte is filled, so the path keeps
        // its NUL.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // From here on a client can connect before anyone accepts: the connection waits in the
        // backlog.
        ASSERT_EQ(listen(listener, 8), 0);
    }
    void TearDown() override
    {
        // The sockets close before the events are handled, so that the code under test can notice
        // the lost connection within this test and not in the next.
        for (int client : clients)
            close(client);
        close(listener);
        handleEvents();
        std::filesystem::remove_all(runtimeDir);
        unsetenv("WAYLAND_DISPLAY");
    }
    // Returns how many accepted connections are held altogether, not how many are new.
    int acceptAll()
    {
        for (int client; (client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            clients.push_back(client);
        return static_cast<int>(clients.size());
    }

    std::string runtimeDir;
    int listener = -1;
    std::vector<int> clients;
};

TEST_F(FakeCompositor, ACompositorThatNeverAnswersBlocksNoCopy)
{
    prepareSeatSelection();
    // Until the compositor says the seat takes a copy, the toolkit's clipboard carries it.
    EXPECT_FALSE(offerSeatSelection(QStringLiteral("★")));
    handleEvents();
    EXPECT_FALSE(offerSeatSelection(QStringLiteral("☎")));
    handleEvents();
    EXPECT_EQ(ownSeatSelection(), std::nullopt);
    // The preparation and both copies have to share a single connection.
    EXPECT_EQ(acceptAll(), 1) << "one connection, waiting for the compositor's answer";
}

TEST_F(FakeCompositor, ALostConnectionIsMadeAgainAtTheNextCopy)
{
    offerSeatSelection(QStringLiteral("★"));
    ASSERT_EQ(acceptAll(), 1);
    close(clients.back());
    // The closed client leaves the list, so the count of 1 at the end can only be a new
    // connection.
    clients.pop_back();
    handleEvents();
    EXPECT_EQ(ownSeatSelection(), std::nullopt);
    offerSeatSelection(QStringLiteral("☎"));
    EXPECT_EQ(acceptAll(), 1);
}

TEST_F(FakeCompositor, NoCompositorAtAllChangesNothing)
{
    // No socket has this name, so connecting fails, and the listener under the other name must see
    // nothing.
    setenv("WAYLAND_DISPLAY", "wayland-absent", 1);
    EXPECT_FALSE(offerSeatSelection(QStringLiteral("★")));
    handleEvents();
    EXPECT_EQ(ownSeatSelection(), std::nullopt);
    EXPECT_EQ(acceptAll(), 0);
}

} // namespace
