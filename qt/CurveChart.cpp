#include "qt/CurveChart.h"

#include <QCursor>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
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

// Above the grid; nothing else is drawn on the plot.
constexpr qreal kCurvesZ = 10;

} // namespace

// The curves on the plot area, drawn by the chart.
class CurveChart::CurvesItem : public QGraphicsItem {
public:
    explicit CurvesItem(const CurveChart& chart) : QGraphicsItem(chart.chart()), chart_(chart) {
        setZValue(kCurvesZ);
    }

    void SetArea(const QRectF& area) {
        if (area == area_)
            return;
        prepareGeometryChange();
        area_ = area;
    }

    QRectF boundingRect() const override { return area_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        chart_.PaintCurves(painter);
    }

private:
    const CurveChart& chart_;
    QRectF area_;
};

CurveChart::CurveChart(const QString& name, AxisStyle left, AxisStyle right,
                       std::vector<CurveStyle> curves, QWidget* parent)
    : QChartView(parent), styles_(std::move(curves)), leftStyle_(std::move(left)),
      rightStyle_(std::move(right)) {
    NameForAssistiveTechnology(name);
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
        trace.legend = new QLineSeries(plot);
        trace.legend->setName(style.name);
        trace.legend->setPen(PenOf(style));
        plot->addSeries(trace.legend);
        trace.legend->attachAxis(timeAxis_);
        trace.legend->attachAxis(trace.axis);
        traces_.push_back(std::move(trace));
    }

    curves_ = new CurvesItem(*this);
    connect(plot, &QChart::plotAreaChanged, this,
            [this](const QRectF& area) { curves_->SetArea(area); });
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
        trace.legend->setName(curveName);
    }
    NameForAssistiveTechnology(name);
}

void CurveChart::ShowTimeLabels(bool shown) {
    timeAxis_->setLabelsVisible(shown);
}

void CurveChart::Draw(const PixelColumns& columns, TimeRange range) {
    range_ = range;
    Extent left;
    Extent right;
    for (Trace& trace : traces_) {
        // Steps are drawn where they can be seen; a column reduced to its extremes already
        // jumps where the value does.
        const bool steps = trace.style.steps && !columns.Reduced();
        Extent& extent = trace.axis == leftAxis_ ? left : right;
        trace.lines.clear();
        trace.dots.clear();
        for (const CurveLine& line : columns.Lines(trace.style.curve)) {
            for (const CurvePoint& point : line)
                extent.Take(point.value);
            if (line.size() == 1)
                trace.dots.append(QPointF(static_cast<qreal>(line[0].timeMs), line[0].value));
            else
                trace.lines.push_back(PointsOf(steps ? AsSteps(line) : line));
        }
    }
    DrawDense(columns.Reduced());
    const QString format = TimeFormatFor(range.Length());
    if (timeAxis_->format() != format)
        timeAxis_->setFormat(format);
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(range.from),
                        QDateTime::fromMSecsSinceEpoch(range.to));
    FitValueAxis(leftAxis_, leftStyle_, left);
    FitValueAxis(rightAxis_, rightStyle_, right);
    curves_->SetArea(chart()->plotArea());
    curves_->update();
}

// Each point placed on the plot by the axes' ranges as they are when it is painted: the lines,
// clipped to the plot, then the dots over them. A line goes out as its segments, as Qt Charts
// draws it: one stroke of a long smoothed polyline fills its whole outline, which costs far more.
void CurveChart::PaintCurves(QPainter* painter) const {
    const QRectF plot = chart()->plotArea();
    const auto length = static_cast<double>(range_.Length());
    if (plot.isEmpty() || length <= 0)
        return;
    painter->save();
    painter->setClipRect(plot);
    // Only the curves are smoothed: the grid and the axes are lines along the pixels.
    painter->setRenderHint(QPainter::Antialiasing, !dense_);
    std::vector<QLineF> segments;
    for (const Trace& trace : traces_) {
        const double low = trace.axis->min();
        const double span = trace.axis->max() - low;
        if (span <= 0)
            continue;
        const auto place = [&](const QPointF& point) {
            const double x = (point.x() - static_cast<double>(range_.from)) / length;
            const double y = (point.y() - low) / span;
            return QPointF(plot.left() + x * plot.width(), plot.bottom() - y * plot.height());
        };
        painter->setPen(PenOf(trace.style));
        painter->setBrush(Qt::NoBrush);
        for (const QList<QPointF>& line : trace.lines) {
            segments.clear();
            QPointF from = place(line.front());
            for (qsizetype point = 1; point < line.size(); ++point) {
                const QPointF to = place(line[point]);
                segments.emplace_back(from, to);
                from = to;
            }
            painter->drawLines(segments.data(), static_cast<int>(segments.size()));
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(trace.style.color);
        for (const QPointF& dot : trace.dots)
            painter->drawEllipse(place(dot), kDotSize / 2, kDotSize / 2);
    }
    painter->restore();
}

// Columns reduced to their extremes fill every pixel column: smoothing their edges costs far
// more than plain lines of one pixel, and shows nothing more. Fewer points are smoothed.
void CurveChart::DrawDense(bool dense) {
    if (dense == dense_)
        return;
    dense_ = dense;
    for (Trace& trace : traces_)
        trace.legend->setPen(PenOf(trace.style));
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
        // Qt Charts lays the chart out anew whenever a label format is set, changed or not.
        const QString format = QStringLiteral("%.%1f").arg(decimals);
        if (axis->labelFormat() != format)
            axis->setLabelFormat(format);
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
}

int CurveChart::PlotWidth() const {
    return std::max(1, static_cast<int>(chart()->plotArea().width()));
}

const CurveChart::Trace* CurveChart::TraceOf(Curve curve) const {
    const auto found = std::find_if(traces_.begin(), traces_.end(), [curve](const Trace& trace) {
        return trace.style.curve == curve;
    });
    return found == traces_.end() ? nullptr : &*found;
}

int CurveChart::LinesDrawn(Curve curve) const {
    const Trace* trace = TraceOf(curve);
    return trace ? static_cast<int>(trace->lines.size()) : 0;
}

int CurveChart::PointsDrawn(Curve curve) const {
    const Trace* trace = TraceOf(curve);
    int points = 0;
    if (trace)
        for (const QList<QPointF>& line : trace->lines)
            points += static_cast<int>(line.size());
    return points;
}

int CurveChart::DotsDrawn(Curve curve) const {
    const Trace* trace = TraceOf(curve);
    return trace ? static_cast<int>(trace->dots.size()) : 0;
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
