#include "qt/CurveChart.h"

#include <QCursor>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace veltrano {

namespace {

constexpr int kMargin = 4;
constexpr qreal kLineWidth = 1.5;
constexpr qreal kDenseLineWidth = 1;
constexpr qreal kDotSize = 5;
// One wheel notch shows a fifth less (or a quarter more) time.
constexpr double kZoomPerNotch = 0.8;
constexpr int kValueTicks = 6;

QList<QPointF> PointsOf(const CurveLine& line) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(line.size()));
    for (const CurvePoint& point : line)
        points.append(QPointF(static_cast<qreal>(point.timeMs), point.value));
    return points;
}

// The label format of the time axis: seconds while a few minutes are shown, the date once
// more than a day is.
QString TimeFormatFor(std::int64_t lengthMs) {
    constexpr std::int64_t kDay = 24LL * 3600 * 1000;
    if (lengthMs <= 10LL * 60 * 1000)
        return QStringLiteral("HH:mm:ss");
    if (lengthMs <= kDay)
        return QStringLiteral("HH:mm");
    return QStringLiteral("MM-dd HH:mm");
}

} // namespace

CurveChart::CurveChart(const QString& name, AxisStyle left, AxisStyle right,
                       std::vector<CurveStyle> curves, QWidget* parent)
    : QChartView(parent), styles_(std::move(curves)), leftStyle_(std::move(left)),
      rightStyle_(std::move(right)) {
    NameForAssistiveTechnology(name);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);

    QChart* plot = chart();
    plot->setLocalizeNumbers(true);
    plot->setBackgroundRoundness(0);
    plot->setMargins(QMargins(kMargin, kMargin, kMargin, kMargin));
    plot->legend()->setAlignment(Qt::AlignTop);

    timeAxis_ = new QDateTimeAxis(plot);
    timeAxis_->setTickCount(7);
    timeAxis_->setFormat(TimeFormatFor(60'000));
    plot->addAxis(timeAxis_, Qt::AlignBottom);
    leftAxis_ = MakeValueAxis(leftStyle_, Qt::AlignLeft);
    rightAxis_ = MakeValueAxis(rightStyle_, Qt::AlignRight);

    for (const CurveStyle& style : styles_) {
        Trace trace;
        trace.style = style;
        trace.axis = style.rightAxis ? rightAxis_ : leftAxis_;
        trace.dots = new QScatterSeries(plot);
        trace.dots->setName(style.name);
        trace.dots->setColor(style.color);
        trace.dots->setBorderColor(style.color);
        trace.dots->setMarkerSize(kDotSize);
        plot->addSeries(trace.dots);
        trace.dots->attachAxis(timeAxis_);
        trace.dots->attachAxis(trace.axis);
        for (QLegendMarker* marker : plot->legend()->markers(trace.dots))
            marker->setVisible(false);
        traces_.push_back(std::move(trace));
    }
    // The first line of each curve carries its entry in the legend.
    for (Trace& trace : traces_)
        LineOf(trace, 0);
}

QValueAxis* CurveChart::MakeValueAxis(const AxisStyle& style, Qt::Alignment side) {
    auto* axis = new QValueAxis(chart());
    axis->setTitleText(style.title);
    // Floors read as floors ("3层"); a label narrower than "..." would also cut the title.
    if (style.wholeNumbers)
        axis->setLabelFormat(tr("%.0f层"));
    chart()->addAxis(axis, side);
    return axis;
}

// The chart is named, and described by the curves it draws.
void CurveChart::NameForAssistiveTechnology(const QString& name) {
    setAccessibleName(name);
    viewport()->setAccessibleName(name);
    QStringList drawn;
    for (const CurveStyle& style : styles_)
        drawn << style.name;
    setAccessibleDescription(drawn.join(tr("、")));
}

void CurveChart::Rename(const QString& name, const QString& leftTitle, const QString& rightTitle,
                        const QStringList& curveNames) {
    for (auto [axis, style, title] : {std::tuple{leftAxis_, &leftStyle_, leftTitle},
                                      std::tuple{rightAxis_, &rightStyle_, rightTitle}}) {
        style->title = title;
        axis->setTitleText(title);
        if (style->wholeNumbers)
            axis->setLabelFormat(tr("%.0f层"));
    }
    for (std::size_t index = 0; index < traces_.size() && index < std::size_t(curveNames.size());
         ++index) {
        const QString& curveName = curveNames.at(static_cast<qsizetype>(index));
        styles_[index].name = curveName;
        Trace& trace = traces_[index];
        trace.style.name = curveName;
        trace.dots->setName(curveName);
        for (QLineSeries* line : trace.lines)
            line->setName(curveName);
    }
    NameForAssistiveTechnology(name);
}

// Lines beyond the first are added as the gaps ask for them and kept for later redraws; they
// stay out of the legend.
QLineSeries* CurveChart::LineOf(Trace& trace, std::size_t index) {
    while (trace.lines.size() <= index) {
        auto* line = new QLineSeries(chart());
        line->setName(trace.style.name);
        line->setPen(PenOf(trace.style));
        chart()->addSeries(line);
        line->attachAxis(timeAxis_);
        line->attachAxis(trace.axis);
        if (!trace.lines.empty()) {
            for (QLegendMarker* marker : chart()->legend()->markers(line))
                marker->setVisible(false);
        }
        trace.lines.push_back(line);
    }
    return trace.lines[index];
}

void CurveChart::ShowTimeLabels(bool shown) {
    timeAxis_->setLabelsVisible(shown);
}

// Every series is emptied before the axes move and filled after: Qt Charts lays a series out
// again on every change of its points or of its axes, so each is laid out once, with its new
// points in the new range.
void CurveChart::Draw(const PixelColumns& columns, TimeRange range) {
    range_ = range;
    std::vector<Drawn> drawn;
    drawn.reserve(traces_.size());
    Extent left;
    Extent right;
    for (const Trace& trace : traces_) {
        // Steps are drawn where they can be seen; a column reduced to its extremes already
        // jumps where the value does.
        const bool steps = trace.style.steps && !columns.Reduced();
        Extent& extent = trace.axis == leftAxis_ ? left : right;
        Drawn& curve = drawn.emplace_back();
        for (const CurveLine& line : columns.Lines(trace.style.curve)) {
            for (const CurvePoint& point : line)
                extent.Take(point.value);
            if (line.size() == 1)
                curve.dots.append(QPointF(static_cast<qreal>(line[0].timeMs), line[0].value));
            else
                curve.lines.push_back(PointsOf(steps ? AsSteps(line) : line));
        }
    }

    for (Trace& trace : traces_) {
        for (QLineSeries* line : trace.lines) {
            if (line->count() > 0)
                line->clear();
        }
        if (trace.dots->count() > 0)
            trace.dots->clear();
    }
    DrawDense(columns.Reduced());
    timeAxis_->setFormat(TimeFormatFor(range.Length()));
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(range.from),
                        QDateTime::fromMSecsSinceEpoch(range.to));
    FitValueAxis(leftAxis_, leftStyle_, left);
    FitValueAxis(rightAxis_, rightStyle_, right);
    for (std::size_t index = 0; index < traces_.size(); ++index) {
        Trace& trace = traces_[index];
        for (std::size_t line = 0; line < drawn[index].lines.size(); ++line)
            LineOf(trace, line)->replace(drawn[index].lines[line]);
        trace.dots->replace(drawn[index].dots);
    }
}

// Columns reduced to their extremes fill every pixel column: smoothing their edges costs far
// more than the plain lines of one pixel, and shows nothing more.
void CurveChart::DrawDense(bool dense) {
    if (dense == dense_)
        return;
    dense_ = dense;
    setRenderHint(QPainter::Antialiasing, !dense);
    for (Trace& trace : traces_) {
        for (QLineSeries* line : trace.lines)
            line->setPen(PenOf(trace.style));
    }
}

QPen CurveChart::PenOf(const CurveStyle& style) const {
    QPen pen(style.color);
    pen.setWidthF(dense_ ? kDenseLineWidth : kLineWidth);
    return pen;
}

// The axis spans what its curves draw, with a little room, at round numbers.
void CurveChart::FitValueAxis(QValueAxis* axis, const AxisStyle& style, Extent extent) {
    double low = extent.low;
    double high = extent.high;
    if (low > high) {
        low = 0;
        high = 1;
    }
    if (high - low < style.shortestSpan) {
        const double middle = (low + high) / 2;
        low = middle - style.shortestSpan / 2;
        high = middle + style.shortestSpan / 2;
    }
    // A little room above and below, but none below zero for values that never go there.
    const double room = (high - low) * 0.05;
    low = low >= 0 ? std::max(0.0, low - room) : low - room;
    high += room;
    // Ticks at round steps from zero, at most kValueTicks of them: 1, 2, 2.5 or 5 times a power
    // of ten (whole floors: 1, 2 or 5 times one). The same values give the same axis, so a redraw
    // of an unchanged range lays out no labels anew.
    double step = 1;
    if (const double span = high - low; span > 0) {
        const double power = std::pow(10.0, std::floor(std::log10(span / kValueTicks)));
        for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
            step = factor * power;
            if (style.wholeNumbers && (step < 1 || factor == 2.5))
                continue;
            if (span / step <= kValueTicks)
                break;
        }
    }
    if (!style.wholeNumbers) {
        // As many decimals as the step has.
        int decimals = 0;
        while (decimals < 6 && std::abs(step * std::pow(10.0, decimals) -
                                        std::round(step * std::pow(10.0, decimals))) > 1e-9)
            ++decimals;
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
}

int CurveChart::PlotWidth() const {
    return std::max(1, static_cast<int>(chart()->plotArea().width()));
}

int CurveChart::LinesDrawn(Curve curve) const {
    for (const Trace& trace : traces_) {
        if (trace.style.curve == curve)
            return static_cast<int>(
                std::count_if(trace.lines.begin(), trace.lines.end(),
                              [](const QLineSeries* line) { return line->count() > 0; }));
    }
    return 0;
}

int CurveChart::DotsDrawn(Curve curve) const {
    for (const Trace& trace : traces_) {
        if (trace.style.curve == curve)
            return static_cast<int>(trace.dots->count());
    }
    return 0;
}

void CurveChart::AlignPlots(const std::vector<CurveChart*>& charts) {
    qreal left = 0;
    qreal right = 0;
    const auto naturalLeft = [](const CurveChart* c) {
        return c->chart()->plotArea().left() - c->extraLeft_;
    };
    const auto naturalRight = [](const CurveChart* c) {
        return c->chart()->size().width() - c->chart()->plotArea().right() - c->extraRight_;
    };
    for (const CurveChart* chart : charts) {
        // The plot areas read must be those of the margins in force.
        chart->chart()->layout()->activate();
        if (chart->chart()->plotArea().isEmpty())
            return;
    }
    for (const CurveChart* chart : charts) {
        left = std::max(left, naturalLeft(chart));
        right = std::max(right, naturalRight(chart));
    }
    for (CurveChart* chart : charts)
        chart->SetExtraRoom(left - naturalLeft(chart), right - naturalRight(chart));
}

void CurveChart::SetExtraRoom(qreal left, qreal right) {
    left = std::round(left);
    right = std::round(right);
    if (left == extraLeft_ && right == extraRight_)
        return;
    extraLeft_ = left;
    extraRight_ = right;
    chart()->setMargins(QMargins(kMargin + static_cast<int>(left), kMargin,
                                 kMargin + static_cast<int>(right), kMargin));
}

qint64 CurveChart::TimeAt(const QPointF& position) const {
    const QRectF plot = chart()->plotArea();
    const double at = plot.width() > 0 ? (position.x() - plot.left()) / plot.width() : 0;
    return range_.from +
           static_cast<qint64>(std::llround(at * static_cast<double>(range_.Length())));
}

void CurveChart::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        event->ignore();
        return;
    }
    emit ZoomRequested(std::pow(kZoomPerNotch, notches), TimeAt(event->position()));
    event->accept();
}

void CurveChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && chart()->plotArea().contains(event->position())) {
        dragFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void CurveChart::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
        const double pixels = position.x() - dragFrom_->x();
        dragFrom_ = position;
        const double msPerPixel = static_cast<double>(range_.Length()) / PlotWidth();
        const auto by = static_cast<qint64>(std::llround(-pixels * msPerPixel));
        if (by != 0)
            emit PanRequested(by);
        event->accept();
        return;
    }
    if (chart()->plotArea().contains(position))
        emit HoverRequested(TimeAt(position), event->globalPosition().toPoint());
    else
        ShowHover({}, {});
    QChartView::mouseMoveEvent(event);
}

void CurveChart::mouseReleaseEvent(QMouseEvent* event) {
    if (dragFrom_ && event->button() == Qt::LeftButton) {
        dragFrom_.reset();
        unsetCursor();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

// A tip shown near the edge of the screen may come up under the pointer: the pointer has not
// left the chart then, and the tip stays.
void CurveChart::leaveEvent(QEvent* event) {
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        ShowHover({}, {});
    QChartView::leaveEvent(event);
}

void CurveChart::ShowHover(const QString& text, const QPoint& globalPosition) {
    hoverText_ = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPosition, text, this);
}

} // namespace veltrano
