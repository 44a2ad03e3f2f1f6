/*
 * Shows recorded samples as three charts over one time range, beside a panel of the newest values,
 * and exports them as CSV or as a picture. The recorder's Recorded signal brings samples in;
 * timeWindow_ holds which range is shown, and Redraw reduces that range once to columns that the
 * charts share. Wheel, drag, range choice and buttons change timeWindow_ first, then FollowButtons
 * brings the controls in line. Widgets are built without texts, which Retranslate fills in at the
 * start and at each change of language. A hidden window only marks itself stale and catches up
 * when shown.
 */
#include "qt/CurvesWindow.h"

#include "curves/CurveRecorder.h"
#include "curves/SampleFields.h"
#include "device/LiveStatus.h"
#include "link/Conversions.h"
#include "qt/CurveChart.h"
#include "qt/CurvesWindowMaker.h"
#include "qt/QtText.h"
#include "qt/Translation.h"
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

QString Title() {
    return CurvesWindow::tr("实时曲线");
}

QString MessageCaption() {
    return CurvesWindow::tr("提示");
}

// Each point drawn costs its placing and its stroke: columns two pixels wide halve the points of
// a long range, and each column's extremes are still drawn, at their own times.
constexpr int kPixelsPerColumn = 2;

struct SpanChoice {
    TimeWindow::Span span;
    const char* text;
};
// The index of an entry is also its index in the combo box: the activated handler turns an index
// into a span, and FollowButtons a span into an index.
constexpr std::array<SpanChoice, 4> kSpanChoices = {{
    {TimeWindow::Span::Minute, QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "1分钟")},
    {TimeWindow::Span::TenMinutes, QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "10分钟")},
    {TimeWindow::Span::Hour, QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "1小时")},
    {TimeWindow::Span::All, QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "全部")},
}};

// Fixed colours, told apart also by those who confuse red and green (Okabe and Ito).
const QColor kBlue(0, 114, 178);
const QColor kOrange(230, 159, 0);
const QColor kGreen(0, 158, 115);
const QColor kVermilion(213, 94, 0);
const QColor kSkyBlue(86, 180, 233);
const QColor kPurple(204, 121, 167);
const QColor kBlack(0, 0, 0);

// The charts from top to bottom, each with its name, the titles of its left and right axes and
// the names of its curves, as the window shows them in Chinese.
struct ChartTexts {
    const char* name;
    const char* leftTitle;
    const char* rightTitle;
    std::vector<const char*> curves;
};

// Charts and curves must stand in the same number and order as in MakeChartList. Retranslate and
// Rename pair them by index alone, so two entries swapped here would put a wrong name on a curve
// without any error.
const std::array<ChartTexts, 3>& ChartTextList() {
    static const std::array<ChartTexts, 3> texts{{
        {QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "位置"),
         QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "高度 (m)"),
         QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "楼层"),
         {QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "高度 (m)"),
          QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "当前楼层")}},
        {QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "运动"),
         QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "速度 (m/s)"),
         QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "加速度 (m/s²)"),
         {QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "速度 (m/s)"),
          QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "X加速度"),
          QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "Y加速度"),
          QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "Z加速度")}},
        {QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "震辐与角度"),
         QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "震辐"),
         QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "角度 (°)"),
         {QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "震辐"),
          QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "俯仰角"),
          QT_TRANSLATE_NOOP("veltrano::CurvesWindow", "横滚角")}},
    }};
    return texts;
}

// Looks the text up at run time, where the translation tools cannot see it: the literal has to be
// marked with QT_TRANSLATE_NOOP or QT_TR_NOOP where it is written. Without a translation it comes
// back as it is.
QString Translated(const char* text) {
    return CurvesWindow::tr(text);
}

// Named in the language in use by Retranslate, from ChartTextList in the same order.
std::vector<CurveChart*> MakeChartList(QWidget* parent) {
    using Style = CurveChart::CurveStyle;
    // The two brace groups after the name are the left and the right axis: title, least span,
    // whole numbers. So the height axis spans at least 1 and the floor axis at least 2, at whole
    // steps. In a Style the first true puts the curve on the right axis, the second draws it as
    // steps.
    return {
        new CurveChart(
            {}, {{}, 1}, {{}, 2, true},
            {Style{Curve::Height, {}, kBlue}, Style{Curve::Floor, {}, kOrange, true, true}},
            parent),
        new CurveChart({}, {{}, 0.2}, {{}, 1},
                       {Style{Curve::Speed, {}, kBlue},
                        Style{Curve::AccelerationX, {}, kVermilion, true},
                        Style{Curve::AccelerationY, {}, kGreen, true},
                        Style{Curve::AccelerationZ, {}, kPurple, true}},
                       parent),
        new CurveChart({}, {{}, 0.02}, {{}, 2},
                       {Style{Curve::Vibration, {}, kBlack},
                        Style{Curve::Pitch, {}, kSkyBlue, true},
                        Style{Curve::Roll, {}, kOrange, true}},
                       parent),
    };
}

QString LocalClockText(std::int64_t timeMs) {
    return QDateTime::fromMSecsSinceEpoch(timeMs).toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// A caption as the main window writes it, without its closing colon, names the value.
QString NameOf(QString caption) {
    // One colon at most is taken off, full-width or plain: "高度：" gives "高度", and a caption without
    // a colon comes back unchanged.
    for (const QString& colon : {QStringLiteral("："), QStringLiteral(":")})
        if (caption.endsWith(colon))
            return caption.chopped(colon.size());
    return caption;
}

// Names with this stamp sort by time, and it holds no colon, which Windows does not allow in a
// file name.
QString FileStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace

CurvesWindow::CurvesWindow(CurveRecorder& recorder, const TForm1& form, QWidget* parent)
    : QWidget(parent, Qt::Window), recorder_(recorder), decimalSeparator_(form.DecimalSeparator) {
    setObjectName(QStringLiteral("CurvesWindow"));
    // The main window alone decides when the tool ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Room for the three charts and the panel, within the screen.
    QSize size(1180, 780);
    // Width and height are limited separately: with 1366 by 728 free the window gets 1180 by 728.
    // Without a screen the full size stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);

    // folder_ is looked up when the dialog opens, so a folder set after construction counts. A
    // cancelled dialog gives an empty path, which both exports take as nothing to do.
    dialogs_.saveFile = [this](const QString& title, const QString& suggested,
                               const QString& filter) {
        const QString path =
            QFileDialog::getSaveFileName(this, title, folder_->Suggested(suggested), filter);
        folder_->Picked(path);
        return path;
    };
    // Only Yes confirms; leaving the question with Escape counts as no.
    dialogs_.confirm = [this](const QString& question) {
        return QMessageBox::question(this, MessageCaption(), question) == QMessageBox::Yes;
    };
    dialogs_.warn = [this](const QString& text) {
        QMessageBox::warning(this, MessageCaption(), text);
    };

    // The stretch factors send spare width to the charts rather than the panel, and spare height
    // to the body rather than the tool bar.
    auto* body = new QHBoxLayout;
    body->addWidget(MakeCharts(), 1);
    body->addWidget(MakePanel(form));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolBar());
    layout->addLayout(body, 1);

    // The recorder can outlive the window and still call these functions. The QPointer is null
    // once the window is destroyed, and the call then does nothing.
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
    // Both calls need the finished widgets: FollowButtons the two buttons and the combo box,
    // Retranslate also charts_, panel_ and buttonTexts_, which the Make methods above fill.
    FollowButtons();
    Retranslate();
}

void CurvesWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

// Every text of the window in the language in use; the panel's values too, whose flags read
// as words.
void CurvesWindow::Retranslate() {
    setWindowTitle(Title());
    setAccessibleName(Title());
    // Translated from the stored source text each time, not from what the button shows, so the
    // language can change any number of times.
    for (const auto& [button, text] : buttonTexts_) {
        button->setText(Translated(text));
        button->setAccessibleName(button->text());
    }
    spanCaption_->setText(tr("范围："));
    spanChoice_->setAccessibleName(tr("范围"));
    for (std::size_t index = 0; index < kSpanChoices.size(); ++index)
        spanChoice_->setItemText(static_cast<int>(index), Translated(kSpanChoices[index].text));
    allSamples_->setText(tr("全部数据"));
    allSamples_->setAccessibleName(allSamples_->text());
    chartArea_->setAccessibleName(tr("曲线"));
    const auto& texts = ChartTextList();
    for (std::size_t chart = 0; chart < charts_.size(); ++chart) {
        QStringList curves;
        for (const char* curve : texts[chart].curves)
            curves << Translated(curve);
        charts_[chart]->Rename(Translated(texts[chart].name), Translated(texts[chart].leftTitle),
                               Translated(texts[chart].rightTitle), curves);
    }
    panelGroup_->setTitle(tr("最新数据"));
    panelGroup_->setAccessibleName(panelGroup_->title());
    // caption() asks the form again, so a row takes over what the main window's label says now.
    for (const PanelRow& row : panel_) {
        const QString caption = row.caption();
        row.label->setText(caption);
        row.value->setAccessibleName(NameOf(caption));
    }
    ShowNewest();
}

QWidget* CurvesWindow::MakeToolBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Makes a button without text and notes it with its source text for Retranslate. Pause and
    // Resume are kept as members too, because FollowButtons enables and disables them.
    const auto button = [&](const char* text, auto action) {
        auto* made = new QPushButton(bar);
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, action);
        row->addWidget(made);
        buttonTexts_.emplace_back(made, text);
        return made;
    };
    pauseButton_ = button(QT_TR_NOOP("暂停"), [this] { Pause(); });
    resumeButton_ = button(QT_TR_NOOP("继续"), [this] { Resume(); });

    spanCaption_ = new QLabel(bar);
    spanChoice_ = new QComboBox(bar);
    // The items must exist before Retranslate runs, as setItemText changes an item but adds none.
    for (std::size_t index = 0; index < kSpanChoices.size(); ++index)
        spanChoice_->addItem(QString());
    spanCaption_->setBuddy(spanChoice_);
    // activated comes from the user alone, not from setCurrentIndex, so FollowButtons can set the
    // index without leading back into ChooseSpan. It also comes when the current entry is chosen
    // again, and Follow runs then too.
    connect(spanChoice_, &QComboBox::activated, this, [this](int index) {
        ChooseSpan(kSpanChoices.at(static_cast<std::size_t>(index)).span);
    });
    row->addSpacing(12);
    row->addWidget(spanCaption_);
    row->addWidget(spanChoice_);
    row->addStretch(1);

    button(QT_TR_NOOP("导出CSV…"), [this] { ExportCsv(); });
    allSamples_ = new QCheckBox(bar);
    row->addWidget(allSamples_);
    button(QT_TR_NOOP("导出图片…"), [this] { ExportImage(); });
    row->addSpacing(12);
    button(QT_TR_NOOP("清除"), [this] { ClearSamples(); });
    return bar;
}

QWidget* CurvesWindow::MakeCharts() {
    chartArea_ = new QWidget(this);
    auto* column = new QVBoxLayout(chartArea_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    charts_ = MakeChartList(chartArea_);
    for (CurveChart* chart : charts_) {
        // Only the bottom chart writes the times; with one range and plots lined up, its labels
        // serve the charts above it.
        chart->ShowTimeLabels(chart == charts_.back());
        chart->setMinimumHeight(150);
        column->addWidget(chart, 1);
        // The factor applies to the range now shown: one wheel notch up sends 0.8, so from 60
        // seconds 48 are asked for, around the time under the pointer. The whole window is
        // redrawn, not just the chart that sent the signal.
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
    panelGroup_ = new QGroupBox(this);
    auto* rows = new QFormLayout(panelGroup_);
    // name is a view kept inside the returned function, so it must be a string literal, as below;
    // a temporary string would be gone when Retranslate calls it. The form is held by reference
    // and must outlive these functions.
    const auto caption = [&form](std::string_view name) -> Caption {
        return [&form, name] { return ShownText(form.Get<Label>(name).Caption()); };
    };
    const auto flagCaption = [&form](std::string_view name) -> Caption {
        return [&form, name] { return ShownText(form.Get<CheckBox>(name).Caption()); };
    };
    // field is a pointer to a member of the reading. The scale is a double, so a whole raw value
    // keeps its fraction: with a scale of 100, a raw 1234 would go to Decimal as 12.34.
    const auto scaled = [this](auto field, double scale) {
        return [this, field, scale](const Sample& s) { return Decimal(s.reading.*field / scale); };
    };
    // tr runs each time the row is read, not when it is made, so a change of language reaches the
    // word through ShowNewest.
    const auto flag = [](auto field) {
        return [field](const Sample& s) { return s.reading.*field ? tr("是") : tr("否"); };
    };
    using R = StatusReading;
    AddPanelRow(
        rows, [] { return tr("时间："); },
        [](const Sample& s) { return LocalClockText(s.timeMs); });
    AddPanelRow(rows, caption("Label1"),
                [](const Sample& s) { return QString::number(s.reading.CurrentFloor()); });
    AddPanelRow(rows, caption("Label33"),
                [](const Sample& s) { return QString::number(s.reading.physicalFloor); });
    AddPanelRow(rows, caption("Label5"),
                [](const Sample& s) { return ShownText(DirectionText(s.reading.direction)); });
    AddPanelRow(rows, caption("Label56"),
                [](const Sample& s) { return ShownText(DoorText(s.reading)); });
    AddPanelRow(rows, caption("Label54"), scaled(&R::height, R::kHeightScale));
    // The row's name joins two labels of the main window, the caption and its unit. Both caption
    // functions are copied into the lambda, which runs long after this method has returned.
    AddPanelRow(
        rows, [speed = caption("Label25"), unit = caption("Label28")] { return speed() + unit(); },
        scaled(&R::speed, R::kSpeedScale));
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
    return panelGroup_;
}

// Both functions are kept in panel_: Retranslate runs caption for the row's name, and ShowNewest
// runs text on the newest sample. The row stays blank until then.
void CurvesWindow::AddPanelRow(QFormLayout* layout, Caption caption,
                               std::function<QString(const Sample&)> text) {
    auto* value = new QLineEdit(layout->parentWidget());
    // A read-only field, unlike a plain label, lets the user select and copy the value.
    value->setReadOnly(true);
    value->setFrame(false);
    value->setMinimumWidth(180);
    auto* label = new QLabel(layout->parentWidget());
    label->setBuddy(value);
    layout->addRow(label, value);
    panel_.push_back({label, value, std::move(caption), std::move(text)});
}

// The panel's scaled values and the numbers in the tips both pass through here, so they share one
// decimal separator.
QString CurvesWindow::Decimal(double value) const {
    return ToQString(FormatDecimal(value, decimalSeparator_));
}

// Worked out anew at each call from the samples and the recorder's Now(), so two calls may differ.
// Code that needs one range for several steps keeps the result, as Redraw does.
TimeRange CurvesWindow::Shown() const {
    return timeWindow_.Shown(recorder_.Samples(), recorder_.Now());
}

void CurvesWindow::Recorded(const Sample& sample) {
    // Nothing is formatted or drawn for a hidden window; stale_ has showEvent do it once, however
    // many samples came in.
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    ShowNewest();
    const TimeRange shown = Shown();
    // The panel follows every sample, but the charts are redrawn only if the sample can show. With
    // 10:00 to 10:01 held, one recorded at 10:05 changes nothing on them; a sample exactly at
    // either end counts as inside.
    if (timeWindow_.Following() || (sample.timeMs >= shown.from && sample.timeMs <= shown.to))
        Redraw();
}

void CurvesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Redraw clears stale_, so hiding and showing the window again without a new sample between
    // draws nothing here.
    if (stale_) {
        ShowNewest();
        Redraw();
    }
}

void CurvesWindow::ShowNewest() {
    const SampleStore& samples = recorder_.Samples();
    for (const PanelRow& row : panel_) {
        const QString text = samples.Empty() ? QString() : row.text(samples.Newest());
        // setText drops the selection and moves the cursor even when the text is the same, so an
        // unchanged value is left alone and can be copied while samples arrive.
        if (row.value->text() != text)
            row.value->setText(text);
    }
}

void CurvesWindow::Redraw() {
    stale_ = false;
    const TimeRange range = Shown();
    // The samples are reduced once for all charts. The first chart's width stands for the others,
    // whose plots AlignPlots gives the same edges. A plot 900 pixels wide gives 450 columns.
    const PixelColumns columns(recorder_.Samples(), range,
                               charts_.front()->PlotWidth() / kPixelsPerColumn);
    for (CurveChart* chart : charts_)
        chart->Draw(columns, range);
}

void CurvesWindow::ShowHover(CurveChart* chart, qint64 timeMs, const QPoint& globalPosition) {
    const SampleStore& samples = recorder_.Samples();
    // An empty store has no nearest sample; the empty text takes down a tip still showing.
    if (samples.Empty()) {
        chart->ShowHover({}, globalPosition);
        return;
    }
    // The tip begins with the sample's own time, not the pointer's, so over a gap it still tells
    // when its values were taken. Each curve of this chart adds a line under the name Rename last
    // gave it.
    const Sample& nearest = samples[samples.Nearest(timeMs)];
    QStringList lines{LocalClockText(nearest.timeMs)};
    for (const CurveChart::CurveStyle& style : chart->Curves())
        lines << tr("%1：%2").arg(style.name, Decimal(Value(nearest, style.curve)));
    chart->ShowHover(lines.join(QLatin1Char('\n')), globalPosition);
}

// Once the layouts in progress are done.
void CurvesWindow::AlignPlotsSoon() {
    if (alignPending_)
        return;
    alignPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call: the margins AlignPlots sets may move a plot, and that signal
        // must be able to ask for another round. The rounds die out because SetExtraRoom leaves
        // unchanged margins alone.
        alignPending_ = false;
        CurveChart::AlignPlots(charts_);
    });
}

// To be called after each change of timeWindow_, which holds the state these controls show.
// Exactly one of Pause and Resume is enabled.
void CurvesWindow::FollowButtons() {
    pauseButton_->setEnabled(timeWindow_.Following());
    resumeButton_->setEnabled(!timeWindow_.Following());
    for (std::size_t index = 0; index < kSpanChoices.size(); ++index) {
        if (kSpanChoices[index].span == timeWindow_.ChosenSpan())
            spanChoice_->setCurrentIndex(static_cast<int>(index));
    }
}

void CurvesWindow::Pause() {
    // Shown() is worked out before Pause is entered, so the range handed over is still the one
    // from before the pause. The charts stay as last drawn.
    timeWindow_.Pause(Shown());
    FollowButtons();
}

void CurvesWindow::Resume() {
    timeWindow_.Resume();
    FollowButtons();
    // Samples outside the held range were not drawn during the pause; this brings them in at once
    // instead of at the next sample.
    Redraw();
}

void CurvesWindow::ChooseSpan(TimeWindow::Span span) {
    timeWindow_.Follow(span);
    // Needed when MakeCurvesWindow calls, as the combo box does not yet show the span then.
    FollowButtons();
    Redraw();
}

// The samples of the range shown, or all of them, as CSV. Written to a temporary file that
// replaces the chosen one only when complete.
bool CurvesWindow::ExportCsv() {
    const QString path = dialogs_.saveFile(
        tr("导出CSV"), Title() + QLatin1Char('-') + FileStamp() + QStringLiteral(".csv"),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return false;
    // Read after the dialog has closed: it runs an event loop of its own, in which samples can
    // still be added or cleared, so indexes taken earlier might no longer fit.
    const SampleStore& samples = recorder_.Samples();
    std::size_t from = 0;
    std::size_t to = samples.Size();
    // from is the first sample in the range and to is one past the last. With samples at 0, 100,
    // 200 and 300 ms and a range from 100 to 200, they are 1 and 3, so two samples are written.
    // With none in the range both are equal.
    if (!allSamples_->isChecked()) {
        const TimeRange shown = Shown();
        from = samples.FirstAtOrAfter(shown.from);
        to = std::max(from, samples.FirstAfter(shown.to));
    }
    QSaveFile file(path);
    // The first step that fails skips the rest, commit included, and an existing file at path then
    // stays as it was. A write that takes only part of a piece counts as failed.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         WriteCsv(samples, from, to,
                                  [&file](std::string_view piece) {
                                      const auto size = static_cast<qint64>(piece.size());
                                      return file.write(piece.data(), size) == size;
                                  }) &&
                         file.commit();
    if (!written)
        dialogs_.warn(tr("导出失败：%1").arg(file.errorString()));
    return written;
}

// The three charts as they are on the screen.
bool CurvesWindow::ExportImage() {
    const QString path = dialogs_.saveFile(
        tr("导出图片"), Title() + QLatin1Char('-') + FileStamp() + QStringLiteral(".png"),
        QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return false;
    // Only the chart area is rendered, without tool bar and panel. It is taken after the dialog
    // has closed, so it shows the charts as they are then, not as they were at the click.
    const QPixmap picture = chartArea_->grab();
    QSaveFile file(path);
    // As in ExportCsv, a picture that cannot be encoded or written never reaches commit and leaves
    // the chosen file alone.
    const bool written =
        file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
    if (!written)
        dialogs_.warn(tr("导出失败：%1").arg(file.errorString()));
    return written;
}

// The window is made without a parent, so the returned pointer is its owner. Folder and span are
// set before the caller first shows it.
std::unique_ptr<QWidget> MakeCurvesWindow(CurveRecorder& recorder, const TForm1& form,
                                          const CurvesWindowStart& start) {
    auto window = std::make_unique<CurvesWindow>(recorder, form);
    if (start.folder != nullptr)
        window->SetFileFolder(*start.folder);
    if (start.span != window->Time().ChosenSpan())
        window->ChooseSpan(start.span);
    return window;
}

void CurvesWindow::ClearSamples() {
    const auto count = static_cast<qulonglong>(recorder_.Samples().Size());
    // The count is from before the question; samples recorded while it is open are cleared as
    // well. Panel and charts are brought up to date by the Cleared handler set in the constructor.
    if (dialogs_.confirm(tr("清除全部 %1 条数据？").arg(count)))
        recorder_.Clear();
}

} // namespace veltrano
