#include "qt/CurveChart.h"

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
#include <array>
#include <cmath>
#include <limits>

namespace veltrano {

namespace {

constexpr int kMargin = 4;
constexpr qreal kLineWidth = 1.5;
constexpr qreal kDotSize = 5;
// One wheel notch shows a fifth less (or a quarter more) time.
constexpr double kZoomPerNotch = 0.8;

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
    setAccessibleName(name);
    viewport()->setAccessibleName(name);
    QStringList drawn;
    for (const CurveStyle& style : styles_)
        drawn << style.name;
    setAccessibleDescription(drawn.join(QStringLiteral("、")));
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
        axis->setLabelFormat(QStringLiteral("%.0f层"));
    chart()->addAxis(axis, side);
    return axis;
}

// Lines beyond the first are added as the gaps ask for them and kept for later redraws; they
// stay out of the legend.
QLineSeries* CurveChart::LineOf(Trace& trace, std::size_t index) {
    while (trace.lines.size() <= index) {
        auto* line = new QLineSeries(chart());
        line->setName(trace.style.name);
        QPen pen(trace.style.color);
        pen.setWidthF(kLineWidth);
        line->setPen(pen);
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

void CurveChart::Draw(const PixelColumns& columns, TimeRange range) {
    range_ = range;
    timeAxis_->setFormat(TimeFormatFor(range.Length()));
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(range.from),
                        QDateTime::fromMSecsSinceEpoch(range.to));
    for (Trace& trace : traces_)
        DrawTrace(trace, columns.Lines(trace.style.curve));
    FitValueAxis(leftAxis_, leftStyle_);
    FitValueAxis(rightAxis_, rightStyle_);
}

void CurveChart::DrawTrace(Trace& trace, const std::vector<CurveLine>& lines) {
    QList<QPointF> dots;
    std::size_t used = 0;
    for (const CurveLine& line : lines) {
        if (line.size() == 1) {
            dots.append(QPointF(static_cast<qreal>(line[0].timeMs), line[0].value));
            continue;
        }
        LineOf(trace, used++)->replace(PointsOf(trace.style.steps ? AsSteps(line) : line));
    }
    for (std::size_t index = used; index < trace.lines.size(); ++index) {
        if (trace.lines[index]->count() > 0)
            trace.lines[index]->clear();
    }
    trace.dots->replace(dots);
}

// The axis spans what its curves draw, with a little room, at round numbers.
void CurveChart::FitValueAxis(QValueAxis* axis, const AxisStyle& style) {
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    const auto take = [&](const QXYSeries* series) {
        for (const QPointF& point : series->points()) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    };
    for (const Trace& trace : traces_) {
        if (trace.axis != axis)
            continue;
        for (const QLineSeries* line : trace.lines)
            take(line);
        take(trace.dots);
    }
    if (low > high) {
        low = 0;
        high = 1;
    }
    if (high - low < style.shortestSpan) {
        const double middle = (low + high) / 2;
        low = middle - style.shortestSpan / 2;
        high = middle + style.shortestSpan / 2;
    }
    const double room = (high - low) * 0.05;
    if (!style.wholeNumbers) {
        axis->setRange(low - room, high + room);
        axis->applyNiceNumbers();
        return;
    }
    // Floors: a tick on whole floors, at most six of them.
    low = std::floor(low - room);
    high = std::ceil(high + room);
    constexpr std::array<double, 7> kSteps = {1, 2, 5, 10, 20, 50, 100};
    double step = kSteps.back();
    for (const double candidate : kSteps) {
        if ((high - low) / candidate <= 6) {
            step = candidate;
            break;
        }
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(low, high);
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

void CurveChart::leaveEvent(QEvent* event) {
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
