// Entry point of the tests that need Qt: an offscreen QApplication and a
// private application-data folder for the whole process.
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testsupport::setUpTestEnvironment();
    QTemporaryDir dataHome;
    ::setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    // As in the program, no OpenGL context is made at the start: the web
    // engine's shared one is made when the first web page is about to show.
    QApplication app(argc, argv);
    // As in the program, the font configuration is read before a test
    // limits the process's open files: read under such a limit, it can
    // record a font folder as empty for every later process.
    FcInit();
    return RUN_ALL_TESTS();
}
