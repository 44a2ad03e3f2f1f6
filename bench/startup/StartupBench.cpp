// From starting the program to its window on the screen, the tool beside a bare QMainWindow of
// the same size. Each is started as a whole process, in turns, and reports when its window has
// painted for the first time; the medians and their ratio are printed.
//
//   startup_benchmark [rounds]      (QT_QPA_PLATFORM=offscreen unless a display is wanted)
#include "qt/Application.h"
#include "qt/EventHook.h"
#include "shell/FormDesign.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The child's side: one line on stdout once the window has painted, then it ends.
void ReportFirstPaint(QWidget* painted) {
    veltrano::EventHook::InstallOnce(painted, QEvent::Paint, [](QEvent*) {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
}

// `portsFirst` fills the port list before the window is shown, as the tool did before it
// deferred that to after the first paint: the difference is what the deferral saves.
int RunTool(int argc, char** argv, bool portsFirst) {
    QApplication app(argc, argv);
    veltrano::Application tool;
    ReportFirstPaint(tool.View().ClientArea());
    if (portsFirst)
        tool.Form().RunEvent([&tool] { tool.Form().FormCreate(); });
    tool.Show();
    return app.exec();
}

int RunReference(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QWidget(&window));
    const auto& design = veltrano::MainWindowDesign();
    // The size the tool takes on this screen: the design's, or the free area where it is less.
    window.resize(QSize(design.outerWidth, design.outerHeight)
                      .boundedTo(window.screen()->availableGeometry().size()));
    ReportFirstPaint(window.centralWidget());
    window.show();
    return app.exec();
}

double StartMilliseconds(const char* self, const char* mode) {
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode)});
    while (!child.canReadLine() && child.waitForReadyRead(10'000)) {
    }
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(10'000);
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--tool") == 0)
        return RunTool(argc, argv, false);
    if (argc > 1 && std::strcmp(argv[1], "--tool-ports-first") == 0)
        return RunTool(argc, argv, true);
    if (argc > 1 && std::strcmp(argv[1], "--reference") == 0)
        return RunReference(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<double> tool;
    std::vector<double> portsFirst;
    std::vector<double> reference;
    for (int round = 0; round < rounds; ++round) {
        reference.push_back(StartMilliseconds(argv[0], "--reference"));
        tool.push_back(StartMilliseconds(argv[0], "--tool"));
        portsFirst.push_back(StartMilliseconds(argv[0], "--tool-ports-first"));
    }
    std::printf("start to window shown, median of %d: bare QMainWindow %.1f ms; tool %.1f ms, "
                "ratio %.2f; with the port list filled first %.1f ms, ratio %.2f\n",
                rounds, Median(reference), Median(tool), Median(tool) / Median(reference),
                Median(portsFirst), Median(portsFirst) / Median(reference));
    return 0;
}
