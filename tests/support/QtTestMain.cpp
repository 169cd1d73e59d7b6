// Entry point of the tests that need Qt: an offscreen QApplication and a
// private application-data folder for the whole process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("VEREVU_NONINTERACTIVE", "1", 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QTemporaryDir dataHome;
    ::setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
