#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The widget suites need one QApplication for the whole run; they draw offscreen, on a
// desktop-sized screen with room for the window's design, unless a platform is chosen
// explicitly. The tool's remembered setup is kept in a folder of the run's own, so that no
// test reads or changes the user's, nor the settings of another run.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELTRANO_DESKTOP_SCREEN);
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
