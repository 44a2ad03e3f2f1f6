#include <QApplication>

#include <gtest/gtest.h>

// The widget suites need one QApplication for the whole run; they draw offscreen, on a
// desktop-sized screen with room for the window's design, unless a platform is chosen
// explicitly.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELTRANO_DESKTOP_SCREEN);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
