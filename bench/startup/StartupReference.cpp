// The reference of the start-up benchmark: the least a Qt program does to put up a main window
// of the tool's size showing one line of Chinese text. It links Qt Widgets and nothing else.
//
//   startup_reference WIDTH HEIGHT
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 800;
    const int height = argc > 2 ? std::atoi(argv[2]) : 600;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Veltrano V2.2"));
    window.setCentralWidget(new QLabel(QStringLiteral("通信数据展示")));
    window.resize(width, height);
    window.show();
    return app.exec();
}
