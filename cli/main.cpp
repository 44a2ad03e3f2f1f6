/*
 * Starts a Qt core application and returns what RunProgram makes of the arguments.
 */
#include "cli/Program.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-cli"));
    return veltrano::cli::RunProgram(QCoreApplication::arguments());
}
