#pragma once

#include "curves/TimeWindow.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace veltrano {

class CurveRecorder;
class FileFolder;
class TForm1;

// What the window "实时曲线" opens with.
struct CurvesWindowStart {
    // The folder its file dialog opens in, shared with the tool's other dialogs; none: a
    // folder of its own.
    FileFolder* folder = nullptr;
    TimeWindow::Span span = TimeWindow::Span::Minute;
};

// The window's property that holds the range it shows (a TimeWindow::Span as a number): its
// code may be in a module of its own, which the program reaches through Qt's properties alone.
inline constexpr char kCurvesSpanProperty[] = "span";

// Makes the window "实时曲线" (CurvesWindow) for the tool's samples; nothing when it cannot.
using CurvesWindowMaker = std::function<std::unique_ptr<QWidget>(
    CurveRecorder& recorder, const TForm1& form, const CurvesWindowStart& start)>;

// Makes it here: for a program that links the curves window and Qt Charts itself
// (veltrano_qt_curves), as the tests do.
std::unique_ptr<QWidget> MakeCurvesWindow(CurveRecorder& recorder, const TForm1& form,
                                          const CurvesWindowStart& start);

// Makes it from the module that holds the curves window, loaded when it is first asked for: only
// the curves window needs Qt Charts (and Qt OpenGL, which Qt Charts loads), whose loading would
// otherwise add to every start of the tool. The module is looked for beside the program, where
// it is installed, and where it was built. `failure` is told why none was found.
CurvesWindowMaker CurvesWindowFromModule(std::function<void(const QString& failure)> failure);

} // namespace veltrano
