#include "qt/Application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    veltrano::Application tool;
    tool.Show();
    return app.exec();
}
