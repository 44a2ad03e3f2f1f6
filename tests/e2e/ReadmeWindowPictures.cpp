// Makes the README's pictures of the main window in Chinese and in English: the real tool, on
// the virtual sensor's port, with a floor table generated, sent and read back, the version
// read and the car polled for a few seconds; then the window is drawn as it is, once in each
// language, switched as the user switches it.
//
//     readme_window_pictures FOLDER [SECONDS]      (writes window-zh.png and window-en.png)
//
// Run it with QT_QPA_PLATFORM=offscreen (scripts/readme-window-pictures.sh).
#include "PictureSession.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

using namespace std::chrono_literals;
using namespace veltrano;

int Fail(const char* what) {
    std::fprintf(stderr, "readme_window_pictures: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2)
        return Fail("usage: readme_window_pictures FOLDER [SECONDS]");
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;

    testing::PictureSession session;
    if (session.Failure() != nullptr)
        return Fail(session.Failure());
    Application& tool = session.Tool();
    FormView& view = tool.View();
    TForm1& form = tool.Form();
    const auto click = [&session](const char* name) { session.Click(name); };
    const auto clickAndWait = [&](const char* name, const char* status) {
        click(name);
        return testing::WaitUntil([&] { return form.StatusBar1.Panel(0) == status; }, 10s);
    };
    click("Button21"); // the floor table of the design: -2 to 20
    if (!clickAndWait("Button22", " 22_楼层高度配置完成！") ||
        !clickAndWait("Button19", "23_读取设备总层数成功") ||
        !clickAndWait("Button20", "24_读取显示层序列成功") ||
        !clickAndWait("Button23", "25_读取楼层高度成功") ||
        !clickAndWait("Button26", "28_读取版本号成功"))
        return Fail("the sensor did not answer");
    click("Button1");
    std::fprintf(stderr, "readme_window_pictures: polling the car for %d s\n", seconds);
    testing::Pump(std::chrono::seconds(seconds));
    click("Button3");
    testing::Pump(1500ms);

    for (const auto language : {Language::Chinese, Language::English}) {
        tool.ChooseLanguage(language);
        testing::Pump(100ms);
        const QString path =
            folder.absoluteFilePath(QStringLiteral("window-%1.png").arg(LanguageCode(language)));
        if (!view.grab().save(path))
            return Fail("the picture could not be saved");
        std::fprintf(stderr, "readme_window_pictures: %s\n", qPrintable(path));
    }
    return 0;
}
