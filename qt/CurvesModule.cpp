#include "qt/CurvesWindowMaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>
#include <QWidget>

namespace veltrano {

#ifdef VELTRANO_CURVES_MODULE_NAME

namespace {

using MakeFromModule = QWidget* (*)(CurveRecorder&, const TForm1&, const CurvesWindowStart&);

// Where the module may be, in order: beside the program (the build tree), where it is installed
// relative to the program, and where it was built (for the tests' programs).
QStringList ModuleFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QDir(program).filePath(QStringLiteral(VELTRANO_CURVES_MODULE_FROM_PROGRAM)),
            QStringLiteral(VELTRANO_CURVES_MODULE_BUILD_DIR)};
}

MakeFromModule LoadModule(QString& error) {
    for (const QString& folder : ModuleFolders()) {
        QLibrary module(QDir(folder).filePath(QStringLiteral(VELTRANO_CURVES_MODULE_NAME)));
        if (!module.load()) {
            error = module.errorString();
            continue;
        }
        // The module stays loaded for the rest of the run: its window and code are in use.
        if (auto make =
                reinterpret_cast<MakeFromModule>(module.resolve("veltrano_make_curves_window")))
            return make;
        error = module.errorString();
    }
    return nullptr;
}

} // namespace

CurvesWindowMaker CurvesWindowFromModule(std::function<void(const QString& failure)> failure) {
    return [failure](CurveRecorder& recorder, const TForm1& form,
                     const CurvesWindowStart& start) -> std::unique_ptr<QWidget> {
        static QString error;
        static const MakeFromModule make = LoadModule(error);
        if (make == nullptr) {
            failure(error);
            return nullptr;
        }
        return std::unique_ptr<QWidget>(make(recorder, form, start));
    };
}

#else

// Where no module is built the program holds the window (VELTRANO_CURVES_LINKED).
CurvesWindowMaker CurvesWindowFromModule(std::function<void(const QString& failure)> failure) {
    return [failure](CurveRecorder&, const TForm1&,
                     const CurvesWindowStart&) -> std::unique_ptr<QWidget> {
        failure(QStringLiteral("no curves module in this build"));
        return nullptr;
    };
}

#endif

} // namespace veltrano
