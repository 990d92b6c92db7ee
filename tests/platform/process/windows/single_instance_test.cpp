#include "platform/process/single_instance.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <windows.h>

// Each test runs in a process of its own, so a marker it holds goes away with it.

namespace {

HANDLE openMarker(const wchar_t* name)
{
    return OpenMutexW(SYNCHRONIZE, FALSE, name);
}

} // namespace

TEST(SingleInstance, AStartIsRefusedWhileAnotherInstanceHoldsTheMarker)
{
    const HANDLE other = CreateMutexW(nullptr, TRUE, L"zinpodmutex");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(acquireSingleInstance());
    EXPECT_FALSE(acquireSingleInstance());

    // The marker goes with the other instance's last handle: the refused starts
    // kept none.
    CloseHandle(other);
    EXPECT_EQ(openMarker(L"zinpodmutex"), nullptr);
    EXPECT_TRUE(acquireSingleInstance());
    EXPECT_FALSE(acquireSingleInstance());
}

TEST(SingleInstance, TheMarkerLivesInTheLogonSessionsNamespace)
{
    ASSERT_TRUE(acquireSingleInstance());
    const HANDLE local = openMarker(L"Local\\zinpodmutex");
    EXPECT_NE(local, nullptr);
    CloseHandle(local);
    EXPECT_EQ(openMarker(L"Global\\zinpodmutex"), nullptr);
}

TEST(SingleInstance, OfManySimultaneousStartsExactlyOneRuns)
{
    constexpr int kStarts = 16;
    std::atomic<int> waiting = kStarts;
    std::atomic<int> running = 0;
    std::vector<std::thread> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.emplace_back([&] {
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            if (acquireSingleInstance())
                ++running;
        });
    }
    for (std::thread& start : starts)
        start.join();
    EXPECT_EQ(running, 1);
}
