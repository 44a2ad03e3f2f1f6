#include "qt/CurvesWindow.h"

#include "curves/CurveRecorder.h"
#include "curves/SampleFields.h"
#include "device/LiveStatus.h"
#include "link/Conversions.h"
#include "qt/CurveChart.h"
#include "qt/QtText.h"
#include "shell/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace veltrano {

namespace {

const QString kTitle = QStringLiteral("实时曲线");
const QString kMessageCaption = QStringLiteral("提示");

// Qt Charts lays out every point of a series anew (with an outline of the whole line for the
// pointer), so each point drawn costs: columns two pixels wide halve the points of a long range,
// and each column's extremes are still drawn, at their own times.
constexpr int kPixelsPerColumn = 2;

struct SpanChoice {
    TimeWindow::Span span;
    const char* text;
};
constexpr std::array<SpanChoice, 4> kSpanChoices = {{
    {TimeWindow::Span::Minute, "1分钟"},
    {TimeWindow::Span::TenMinutes, "10分钟"},
    {TimeWindow::Span::Hour, "1小时"},
    {TimeWindow::Span::All, "全部"},
}};

// Fixed colours, told apart also by those who confuse red and green (Okabe and Ito).
const QColor kBlue(0, 114, 178);
const QColor kOrange(230, 159, 0);
const QColor kGreen(0, 158, 115);
const QColor kVermilion(213, 94, 0);
const QColor kSkyBlue(86, 180, 233);
const QColor kPurple(204, 121, 167);
const QColor kBlack(0, 0, 0);

// The charts from top to bottom.
std::vector<CurveChart*> MakeChartList(QWidget* parent) {
    using Style = CurveChart::CurveStyle;
    return {
        new CurveChart(QStringLiteral("位置"), {QStringLiteral("高度 (m)"), 1},
                       {QStringLiteral("楼层"), 2, true},
                       {Style{Curve::Height, QStringLiteral("高度 (m)"), kBlue},
                        Style{Curve::Floor, QStringLiteral("当前楼层"), kOrange, true, true}},
                       parent),
        new CurveChart(QStringLiteral("运动"), {QStringLiteral("速度 (m/s)"), 0.2},
                       {QStringLiteral("加速度 (m/s²)"), 1},
                       {Style{Curve::Speed, QStringLiteral("速度 (m/s)"), kBlue},
                        Style{Curve::AccelerationX, QStringLiteral("X加速度"), kVermilion, true},
                        Style{Curve::AccelerationY, QStringLiteral("Y加速度"), kGreen, true},
                        Style{Curve::AccelerationZ, QStringLiteral("Z加速度"), kPurple, true}},
                       parent),
        new CurveChart(QStringLiteral("震辐与角度"), {QStringLiteral("震辐"), 0.02},
                       {QStringLiteral("角度 (°)"), 2},
                       {Style{Curve::Vibration, QStringLiteral("震辐"), kBlack},
                        Style{Curve::Pitch, QStringLiteral("俯仰角"), kSkyBlue, true},
                        Style{Curve::Roll, QStringLiteral("横滚角"), kOrange, true}},
                       parent),
    };
}

QString LocalClockText(std::int64_t timeMs) {
    return QDateTime::fromMSecsSinceEpoch(timeMs).toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// A caption as the main window writes it, without its closing colon, names the value.
QString NameOf(QString caption) {
    if (caption.endsWith(QStringLiteral("：")))
        caption.chop(1);
    return caption;
}

QString FileStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace

CurvesWindow::CurvesWindow(CurveRecorder& recorder, const TForm1& form, QWidget* parent)
    : QWidget(parent, Qt::Window), recorder_(recorder), decimalSeparator_(form.DecimalSeparator) {
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    setObjectName(QStringLiteral("CurvesWindow"));
    // The main window alone decides when the tool ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Room for the three charts and the panel, within the screen.
    QSize size(1180, 780);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);

    dialogs_.saveFile = [this](const QString& title, const QString& suggested,
                               const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, suggested, filter);
    };
    dialogs_.confirm = [this](const QString& question) {
        return QMessageBox::question(this, kMessageCaption, question) == QMessageBox::Yes;
    };
    dialogs_.warn = [this](const QString& text) {
        QMessageBox::warning(this, kMessageCaption, text);
    };

    auto* body = new QHBoxLayout;
    body->addWidget(MakeCharts(), 1);
    body->addWidget(MakePanel(form));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolBar());
    layout->addLayout(body, 1);

    const QPointer<CurvesWindow> self(this);
    recorder_.Recorded.Connect([self](const Sample& sample) {
        if (self)
            self->Recorded(sample);
    });
    recorder_.Cleared.Connect([self] {
        if (self) {
            self->ShowNewest();
            self->Redraw();
        }
    });
    FollowButtons();
    ShowNewest();
}

QWidget* CurvesWindow::MakeToolBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& text, auto action) {
        auto* made = new QPushButton(text, bar);
        made->setAccessibleName(text);
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, action);
        row->addWidget(made);
        return made;
    };
    pauseButton_ = button(QStringLiteral("暂停"), [this] { Pause(); });
    resumeButton_ = button(QStringLiteral("继续"), [this] { Resume(); });

    auto* spanCaption = new QLabel(QStringLiteral("范围："), bar);
    spanChoice_ = new QComboBox(bar);
    for (const SpanChoice& choice : kSpanChoices)
        spanChoice_->addItem(QString::fromUtf8(choice.text));
    spanChoice_->setAccessibleName(QStringLiteral("范围"));
    spanCaption->setBuddy(spanChoice_);
    connect(spanChoice_, &QComboBox::activated, this, [this](int index) {
        ChooseSpan(kSpanChoices.at(static_cast<std::size_t>(index)).span);
    });
    row->addSpacing(12);
    row->addWidget(spanCaption);
    row->addWidget(spanChoice_);
    row->addStretch(1);

    button(QStringLiteral("导出CSV…"), [this] { ExportCsv(); });
    allSamples_ = new QCheckBox(QStringLiteral("全部数据"), bar);
    allSamples_->setAccessibleName(allSamples_->text());
    row->addWidget(allSamples_);
    button(QStringLiteral("导出图片…"), [this] { ExportImage(); });
    row->addSpacing(12);
    button(QStringLiteral("清除"), [this] { ClearSamples(); });
    return bar;
}

QWidget* CurvesWindow::MakeCharts() {
    chartArea_ = new QWidget(this);
    chartArea_->setAccessibleName(QStringLiteral("曲线"));
    auto* column = new QVBoxLayout(chartArea_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    charts_ = MakeChartList(chartArea_);
    for (CurveChart* chart : charts_) {
        chart->ShowTimeLabels(chart == charts_.back());
        chart->setMinimumHeight(150);
        column->addWidget(chart, 1);
        connect(chart, &CurveChart::ZoomRequested, this, [this](double factor, qint64 around) {
            timeWindow_.Zoom(Shown(), factor, around);
            FollowButtons();
            Redraw();
        });
        connect(chart, &CurveChart::PanRequested, this, [this](qint64 by) {
            timeWindow_.Pan(Shown(), by);
            FollowButtons();
            Redraw();
        });
        // Labels that need more or less room move a plot: the others follow it.
        connect(chart->chart(), &QChart::plotAreaChanged, this, &CurvesWindow::AlignPlotsSoon);
        connect(chart, &CurveChart::HoverRequested, this,
                [this, chart](qint64 time, const QPoint& at) { ShowHover(chart, time, at); });
    }
    return chartArea_;
}

// The newest sample's values, named by the main window's captions.
QWidget* CurvesWindow::MakePanel(const TForm1& form) {
    auto* group = new QGroupBox(QStringLiteral("最新数据"), this);
    group->setAccessibleName(group->title());
    auto* rows = new QFormLayout(group);
    const auto caption = [&form](std::string_view name) {
        return ToQString(form.Get<Label>(name).Caption());
    };
    const auto flagCaption = [&form](std::string_view name) {
        return ToQString(form.Get<CheckBox>(name).Caption());
    };
    const auto scaled = [this](auto field, double scale) {
        return [this, field, scale](const Sample& s) { return Decimal(s.reading.*field / scale); };
    };
    const auto flag = [](auto field) {
        return [field](const Sample& s) {
            return s.reading.*field ? QStringLiteral("是") : QStringLiteral("否");
        };
    };
    using R = StatusReading;
    AddPanelRow(rows, QStringLiteral("时间："),
                [](const Sample& s) { return LocalClockText(s.timeMs); });
    AddPanelRow(rows, caption("Label1"),
                [](const Sample& s) { return QString::number(s.reading.CurrentFloor()); });
    AddPanelRow(rows, caption("Label33"),
                [](const Sample& s) { return QString::number(s.reading.physicalFloor); });
    AddPanelRow(rows, caption("Label5"),
                [](const Sample& s) { return ToQString(DirectionText(s.reading.direction)); });
    AddPanelRow(rows, caption("Label56"),
                [](const Sample& s) { return ToQString(DoorText(s.reading)); });
    AddPanelRow(rows, caption("Label54"), scaled(&R::height, R::kHeightScale));
    AddPanelRow(rows, caption("Label25") + caption("Label28"), scaled(&R::speed, R::kSpeedScale));
    AddPanelRow(rows, caption("Label36"), scaled(&R::pitch, R::kAngleScale));
    AddPanelRow(rows, caption("Label38"), scaled(&R::roll, R::kAngleScale));
    AddPanelRow(rows, caption("Label40"), scaled(&R::vibration, R::kVibrationScale));
    AddPanelRow(rows, caption("Label42"), scaled(&R::accelerationX, R::kAccelerationScale));
    AddPanelRow(rows, caption("Label44"), scaled(&R::accelerationY, R::kAccelerationScale));
    AddPanelRow(rows, caption("Label46"), scaled(&R::accelerationZ, R::kAccelerationScale));
    AddPanelRow(rows, caption("Label59"), scaled(&R::accelerationMax, R::kAccelerationScale));
    AddPanelRow(rows, caption("Label60"), scaled(&R::accelerationMin, R::kAccelerationScale));
    AddPanelRow(rows, flagCaption("CheckBox6"), flag(&R::baseCalibrated));
    AddPanelRow(rows, flagCaption("CheckBox7"), flag(&R::floorsCalibrated));
    AddPanelRow(rows, flagCaption("CheckBox8"), flag(&R::stuck));
    AddPanelRow(rows, flagCaption("CheckBox9"), flag(&R::limit));
    return group;
}

void CurvesWindow::AddPanelRow(QFormLayout* layout, const QString& caption,
                               std::function<QString(const Sample&)> text) {
    auto* value = new QLineEdit(layout->parentWidget());
    value->setReadOnly(true);
    value->setFrame(false);
    value->setAccessibleName(NameOf(caption));
    value->setMinimumWidth(180);
    auto* label = new QLabel(caption, layout->parentWidget());
    label->setBuddy(value);
    layout->addRow(label, value);
    panel_.push_back({value, std::move(text)});
}

QString CurvesWindow::Decimal(double value) const {
    return ToQString(FormatDecimal(value, decimalSeparator_));
}

TimeRange CurvesWindow::Shown() const {
    return timeWindow_.Shown(recorder_.Samples(), recorder_.Now());
}

void CurvesWindow::Recorded(const Sample& sample) {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    ShowNewest();
    const TimeRange shown = Shown();
    if (timeWindow_.Following() || (sample.timeMs >= shown.from && sample.timeMs <= shown.to))
        Redraw();
}

void CurvesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) {
        ShowNewest();
        Redraw();
    }
}

void CurvesWindow::ShowNewest() {
    const SampleStore& samples = recorder_.Samples();
    for (const PanelRow& row : panel_) {
        const QString text = samples.Empty() ? QString() : row.text(samples.Newest());
        if (row.value->text() != text)
            row.value->setText(text);
    }
}

void CurvesWindow::Redraw() {
    stale_ = false;
    const TimeRange range = Shown();
    const PixelColumns columns(recorder_.Samples(), range,
                               charts_.front()->PlotWidth() / kPixelsPerColumn);
    for (CurveChart* chart : charts_)
        chart->Draw(columns, range);
}

void CurvesWindow::ShowHover(CurveChart* chart, qint64 timeMs, const QPoint& globalPosition) {
    const SampleStore& samples = recorder_.Samples();
    if (samples.Empty()) {
        chart->ShowHover({}, globalPosition);
        return;
    }
    const Sample& nearest = samples[samples.Nearest(timeMs)];
    QStringList lines{LocalClockText(nearest.timeMs)};
    for (const CurveChart::CurveStyle& style : chart->Curves())
        lines << style.name + QStringLiteral("：") + Decimal(Value(nearest, style.curve));
    chart->ShowHover(lines.join(QLatin1Char('\n')), globalPosition);
}

// Once the layouts in progress are done.
void CurvesWindow::AlignPlotsSoon() {
    if (alignPending_)
        return;
    alignPending_ = true;
    QTimer::singleShot(0, this, [this] {
        alignPending_ = false;
        CurveChart::AlignPlots(charts_);
    });
}

void CurvesWindow::FollowButtons() {
    pauseButton_->setEnabled(timeWindow_.Following());
    resumeButton_->setEnabled(!timeWindow_.Following());
    for (std::size_t index = 0; index < kSpanChoices.size(); ++index) {
        if (kSpanChoices[index].span == timeWindow_.ChosenSpan())
            spanChoice_->setCurrentIndex(static_cast<int>(index));
    }
}

void CurvesWindow::Pause() {
    timeWindow_.Pause(Shown());
    FollowButtons();
}

void CurvesWindow::Resume() {
    timeWindow_.Resume();
    FollowButtons();
    Redraw();
}

void CurvesWindow::ChooseSpan(TimeWindow::Span span) {
    timeWindow_.Follow(span);
    FollowButtons();
    Redraw();
}

// The samples of the range shown, or all of them, as CSV. Written to a temporary file that
// replaces the chosen one only when complete.
bool CurvesWindow::ExportCsv() {
    const QString path = dialogs_.saveFile(
        QStringLiteral("导出CSV"), kTitle + QLatin1Char('-') + FileStamp() + QStringLiteral(".csv"),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return false;
    const SampleStore& samples = recorder_.Samples();
    std::size_t from = 0;
    std::size_t to = samples.Size();
    if (!allSamples_->isChecked()) {
        const TimeRange shown = Shown();
        from = samples.FirstAtOrAfter(shown.from);
        to = std::max(from, samples.FirstAfter(shown.to));
    }
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         WriteCsv(samples, from, to,
                                  [&file](std::string_view piece) {
                                      const auto size = static_cast<qint64>(piece.size());
                                      return file.write(piece.data(), size) == size;
                                  }) &&
                         file.commit();
    if (!written)
        dialogs_.warn(QStringLiteral("导出失败：") + file.errorString());
    return written;
}

// The three charts as they are on the screen.
bool CurvesWindow::ExportImage() {
    const QString path =
        dialogs_.saveFile(QStringLiteral("导出图片"),
                          kTitle + QLatin1Char('-') + FileStamp() + QStringLiteral(".png"),
                          QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return false;
    const QPixmap picture = chartArea_->grab();
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
    if (!written)
        dialogs_.warn(QStringLiteral("导出失败：") + file.errorString());
    return written;
}

void CurvesWindow::ClearSamples() {
    const auto count = static_cast<qulonglong>(recorder_.Samples().Size());
    if (dialogs_.confirm(QStringLiteral("清除全部 %1 条数据？").arg(count)))
        recorder_.Clear();
}

} // namespace veltrano
