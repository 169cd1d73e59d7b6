// The loss of the connection to the X server as Xlib finds it (the tests run
// under tests/support/x11-session).
#include "platform/system/DisplayLoss.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <X11/Xlib.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

// Xlib tells a thread other than the main one that its connection broke (as
// the web engine's graphics thread, which shares the program's display,
// may be told), and holds the display locked for that thread from then on;
// the main thread then calls Xlib on that display before it could run the
// handler, and waits for the lock. The thread told waits for the handler to
// begin no longer than its time limit: the program ends, with status 1 and
// a line that says it could not keep the preferences, never waiting for
// ever.
TEST(X11DisplayLoss, AnotherThreadToldOfTheLossWaitsForTheMainOneNoLongerThanItsTimeLimit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                std::_Exit(3);
            platform::installDisplayLossHandler([] { std::fputs("the handler ran\n", stderr); });
            std::atomic<bool> breaking {false};
            std::thread told([&] {
                ::shutdown(ConnectionNumber(display), SHUT_RDWR);
                breaking = true;
                XSync(display, False);
            });
            while (!breaking)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            XSync(display, False);
            told.join();
            std::_Exit(0);
        },
        testing::ExitedWithCode(1),
        "verevu2014: the connection to the display was lost, and the saving of the preferences could not begin "
        "within 10 seconds: the program ends without them");
}

// The same loss, told to another thread, while the main thread is free: it
// runs the handler, whose saving is slow (a disk that takes longer than the
// time limit to write the preferences). The thread told waits for the
// saving that has begun to end, however long it takes, and the program ends
// only then, with status 1 and nothing more said.
TEST(X11DisplayLoss, AnotherThreadToldOfTheLossWaitsForASavingThatHasBegunToItsEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                std::_Exit(3);
            platform::installDisplayLossHandler([] {
                std::fputs("the saving began\n", stderr);
                std::this_thread::sleep_for(std::chrono::seconds(12));
                std::fputs("the saving ended\n", stderr);
            });
            std::thread told([&] {
                ::shutdown(ConnectionNumber(display), SHUT_RDWR);
                XSync(display, False);
            });
            told.detach();
            // The main thread serves its events, as the program's does, and
            // never calls Xlib.
            for (;;)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        },
        testing::ExitedWithCode(1),
        testing::AllOf(testing::HasSubstr("the saving began\nthe saving ended\n"),
                       testing::Not(testing::HasSubstr("verevu2014:"))));
}
