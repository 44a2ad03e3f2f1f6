#pragma once

#include "curves/TimeWindow.h"
#include "qt/FileFolder.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrano {

class CurveChart;
class CurveRecorder;
class TForm1;
struct Sample;

// The window "实时曲线": the samples of the live status drawn over time in three stacked charts
// that share one time axis (position: height and floor; motion: speed and acceleration;
// vibration and angles), the newest sample as text beside them, and the buttons that pause
// the view, choose its range, export what it shows and forget the samples. Its texts follow
// the language in use; its file dialog opens in the tool's file folder.
class CurvesWindow : public QWidget {
    Q_OBJECT
    // The range shown, a TimeWindow::Span, for the program that opens the window from its
    // module (kCurvesSpanProperty).
    Q_PROPERTY(int span READ ChosenSpanIndex)

public:
    // The file and question boxes it asks, replaceable so that tests answer them.
    struct Dialogs {
        // A path to save to, or empty when the user cancels.
        std::function<QString(const QString& title, const QString& suggested,
                              const QString& filter)>
            saveFile;
        std::function<bool(const QString& question)> confirm;
        std::function<void(const QString& text)> warn;
    };

    // The window reads the samples as they come; it draws nothing while hidden. Decimal
    // numbers are written as the main window writes them.
    CurvesWindow(CurveRecorder& recorder, const TForm1& form, QWidget* parent = nullptr);

    void SetDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }
    // The folder its file dialog opens in, shared with the tool's other dialogs; until it is
    // set, a folder of its own.
    void SetFileFolder(FileFolder& folder) { folder_ = &folder; }

    const TimeWindow& Time() const { return timeWindow_; }
    int ChosenSpanIndex() const { return static_cast<int>(timeWindow_.ChosenSpan()); }
    TimeRange Shown() const;
    const std::vector<CurveChart*>& Charts() const { return charts_; }

    // The buttons' work, also for the shortcuts of the tests.
    void Pause();
    void Resume();
    void ChooseSpan(TimeWindow::Span span);
    bool ExportCsv();
    bool ExportImage();
    void ClearSamples();

    // Draws the range shown anew.
    void Redraw();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A caption in the language in use.
    using Caption = std::function<QString()>;
    struct PanelRow {
        QLabel* label;
        QLineEdit* value;
        Caption caption;
        std::function<QString(const Sample&)> text;
    };

    QWidget* MakeToolBar();
    QWidget* MakeCharts();
    QWidget* MakePanel(const TForm1& form);
    void AddPanelRow(QFormLayout* layout, Caption caption,
                     std::function<QString(const Sample&)> text);
    void Retranslate();
    void Recorded(const Sample& sample);
    void ShowNewest();
    void ShowHover(CurveChart* chart, qint64 timeMs, const QPoint& globalPosition);
    void FollowButtons();
    void AlignPlotsSoon();
    QString Decimal(double value) const;

    CurveRecorder& recorder_;
    char decimalSeparator_;
    TimeWindow timeWindow_;
    Dialogs dialogs_;
    FileFolder ownFolder_;
    FileFolder* folder_ = &ownFolder_;
    std::vector<CurveChart*> charts_;
    QWidget* chartArea_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QPushButton* resumeButton_ = nullptr;
    QLabel* spanCaption_ = nullptr;
    QComboBox* spanChoice_ = nullptr;
    QCheckBox* allSamples_ = nullptr;
    QGroupBox* panelGroup_ = nullptr;
    // The tool bar's buttons with their texts in Chinese.
    std::vector<std::pair<QPushButton*, const char*>> buttonTexts_;
    std::vector<PanelRow> panel_;
    // Samples came while the window was hidden.
    bool stale_ = true;
    bool alignPending_ = false;
};

} // namespace veltrano
