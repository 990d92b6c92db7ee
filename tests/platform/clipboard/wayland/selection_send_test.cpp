/*
 * Sends text into a pipe and checks what arrives and when the writing end closes. sendToPipe()
 * takes over that descriptor: it writes what fits at once and the rest from the event loop, and
 * closes the end when it has finished or the reader is gone. Writer and reader share one thread,
 * so the tests must run events between reads.
 */
#include "platform/clipboard/wayland/selection_send.h"
#include "platform/core_application.h"

#include <QCoreApplication>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// F_GETFD fails on a closed descriptor. The answer holds only while nothing else has been opened
// under the same number.
bool isOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

class SendToPipe : public testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    }
    void TearDown() override
    {
        if (isOpen(ends[0]))
            close(ends[0]);
    }
    // Reads what the writer sends until it closes its end, handling its events.
    QByteArray readAll()
    {
        // A blocking read would stop the thread whose events have to refill the pipe.
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
        QByteArray got;
        char buffer[1024];
        for (int round = 0; round < 10000; ++round) {
            QCoreApplication::processEvents();
            const ssize_t n = read(ends[0], buffer, sizeof buffer);
            if (n == 0)
                return got;
            if (n > 0)
                got.append(buffer, n);
        }
        ADD_FAILURE() << "the writer never closed the pipe";
        return got;
    }
    int ends[2] = {-1, -1};
};

TEST_F(SendToPipe, AReaderGetsTheTextAndTheEndOfIt)
{
    sendToPipe(ends[1], QByteArray("\xe2\x98\x85"), &testApplication());
    // A short text fits at once, so the end is closed before any event is handled.
    EXPECT_FALSE(isOpen(ends[1]));
    EXPECT_EQ(readAll(), QByteArray("\xe2\x98\x85"));
}

// A pipe smaller than the text must neither block us nor lose the rest.
TEST_F(SendToPipe, MoreThanThePipeHoldsGoesOutAsTheReaderReads)
{
    ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    // Of the 6000 bytes, 4096 fit at first. The repeating digits would reveal a lost or misplaced
    // part.
    QByteArray text;
    for (int i = 0; i < 6000; ++i)
        text.append(QByteArray::number(i % 10));
    sendToPipe(ends[1], text, &testApplication());
    EXPECT_EQ(readAll(), text);
}

// A pasting program that leaves without reading must not take us with it (SIGPIPE).
TEST_F(SendToPipe, AReaderThatLeftEndsTheWriteOnly)
{
    close(ends[0]);
    sendToPipe(ends[1], QByteArray("text"), &testApplication());
    EXPECT_FALSE(isOpen(ends[1]));
}

TEST_F(SendToPipe, AReaderThatLeavesHalfwayEndsTheWriteOnly)
{
    ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    sendToPipe(ends[1], QByteArray(20000, 'x'), &testApplication());
    // 20000 bytes cannot fit, so the writer must still be waiting here.
    ASSERT_TRUE(isOpen(ends[1]));
    close(ends[0]);
    for (int round = 0; round < 100 && isOpen(ends[1]); ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(isOpen(ends[1]));
}

} // namespace
