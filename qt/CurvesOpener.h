#pragma once

#include "qt/CurvesWindowMaker.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>

class QAction;
class QMainWindow;

namespace veltrano {

// Opens the window "实时曲线" from the main window: the shortcut Ctrl+T anywhere in it, and
// the item "实时曲线…" of the context menu of the group "实时状态". There is one such window;
// opened again it comes to the front. It closes with the main window, and goes with it. The
// window is made by `make` when it is first opened.
class CurvesOpener : public QObject {
    Q_OBJECT

public:
    CurvesOpener(QMainWindow& mainWindow, CurveRecorder& recorder, const TForm1& form,
                 CurvesWindowMaker make);
    ~CurvesOpener() override;

    void Open();
    // The window, once opened: a CurvesWindow.
    QWidget* Window() const { return window_.get(); }
    QAction* Action() const { return action_; }

    // Where the window's frame is and the size of what it holds, and the range it shows.
    struct Setup {
        std::optional<QRect> placeAndSize;
        TimeWindow::Span span = TimeWindow::Span::Minute;
    };
    // What the window opens with the first time: its range, and its place and size where they
    // lie within the free area of one of the screens.
    void SetInitialSetup(const Setup& setup) { initial_ = setup; }
    // The window's, once opened; the initial setup until then.
    Setup CurrentSetup() const;
    // The folder the window's file dialog opens in.
    void SetFileFolder(FileFolder& folder) { folder_ = &folder; }

private:
    QMainWindow& mainWindow_;
    CurveRecorder& recorder_;
    const TForm1& form_;
    CurvesWindowMaker make_;
    QAction* action_;
    Setup initial_;
    FileFolder* folder_ = nullptr;
    std::unique_ptr<QWidget> window_;
};

} // namespace veltrano
