#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QMainWindow;

namespace veltrano {

class CurveRecorder;
class CurvesWindow;
class TForm1;

// Opens the window "实时曲线" from the main window: the shortcut Ctrl+T anywhere in it, and
// the item "实时曲线…" of the context menu of the group "实时状态". There is one such window;
// opened again it comes to the front. It closes with the main window, and goes with it.
class CurvesOpener : public QObject {
    Q_OBJECT

public:
    CurvesOpener(QMainWindow& mainWindow, CurveRecorder& recorder, const TForm1& form);
    ~CurvesOpener() override;

    void Open();
    // The window, once opened.
    CurvesWindow* Window() const { return window_.get(); }
    QAction* Action() const { return action_; }

private:
    QMainWindow& mainWindow_;
    CurveRecorder& recorder_;
    const TForm1& form_;
    QAction* action_;
    std::unique_ptr<CurvesWindow> window_;
};

} // namespace veltrano
