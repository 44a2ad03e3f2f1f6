#pragma once

#include "curves/PixelColumns.h"

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

class QDateTimeAxis;
class QLineSeries;
class QPainter;
class QValueAxis;

namespace veltrano {

// One of the stacked charts of the curves window: a few curves over local clock time, with a
// value axis on the left and one on the right. The charts of a window share their time range
// and their plot area's left and right edges, so their time axes line up.
//
// A curve is drawn as lines broken at gaps; a sample standing alone is a dot. Qt Charts draws
// the axes, the grid and the legend; the curves are drawn by the chart itself, as polylines on
// the plot: a Qt Charts series lays every point out anew at each change and outlines the
// whole line for the pointer, which costs more than drawing it. The wheel and a drag with the
// left button ask for another time range; the pointer over the plot asks for the sample
// nearest to it.
class CurveChart : public QChartView {
    Q_OBJECT

public:
    struct AxisStyle {
        QString title;
        // The least the axis spans, so that noise does not fill the plot.
        double shortestSpan = 1;
        bool wholeNumbers = false;
    };
    struct CurveStyle {
        Curve curve;
        QString name;
        QColor color;
        bool rightAxis = false;
        bool steps = false;
    };

    CurveChart(const QString& name, AxisStyle left, AxisStyle right, std::vector<CurveStyle> curves,
               QWidget* parent = nullptr);

    // Names the chart, its axes and its curves anew, the curves in the order they were given:
    // the language changed.
    void Rename(const QString& name, const QString& leftTitle, const QString& rightTitle,
                const QStringList& curveNames);

    void ShowTimeLabels(bool shown);
    void Draw(const PixelColumns& columns, TimeRange range);

    // The plot's width in pixels: one column each.
    int PlotWidth() const;
    // Lines the plots of charts whose axes need different room up: each chart is given extra
    // room on either side, so that all plots start and end where the widest need it.
    static void AlignPlots(const std::vector<CurveChart*>& charts);
    const std::vector<CurveStyle>& Curves() const { return styles_; }
    // What a curve is drawn with now: one line each run between gaps, the points of those
    // lines, and the dots of samples standing alone.
    int LinesDrawn(Curve curve) const;
    int PointsDrawn(Curve curve) const;
    int DotsDrawn(Curve curve) const;

    // Shows the text beside the pointer; HoverText() keeps it for whoever asks.
    void ShowHover(const QString& text, const QPoint& globalPosition);
    const QString& HoverText() const { return hoverText_; }

signals:
    // The wheel: the range `factor` times as long, the time under the pointer staying put.
    void ZoomRequested(double factor, qint64 aroundMs);
    // A drag: the range moved later by this much (earlier when negative).
    void PanRequested(qint64 byMs);
    void HoverRequested(qint64 timeMs, const QPoint& globalPosition);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class CurvesItem;
    // A curve: its runs between gaps and its samples standing alone, as (time in ms, value).
    struct Trace {
        CurveStyle style;
        QValueAxis* axis = nullptr;
        // Empty, it gives the curve its entry in the legend and its axes.
        QLineSeries* legend = nullptr;
        std::vector<QList<QPointF>> lines;
        QList<QPointF> dots;
    };

    QValueAxis* MakeValueAxis(const AxisStyle& style, Qt::Alignment side);
    void NameForAssistiveTechnology(const QString& name);
    const Trace* TraceOf(Curve curve) const;
    void PaintCurves(QPainter* painter) const;
    // The lowest and highest value an axis has to show.
    struct Extent {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        void Take(double value) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    };

    void DrawDense(bool dense);
    QPen PenOf(const CurveStyle& style) const;
    void FitValueAxis(QValueAxis* axis, const AxisStyle& style, Extent extent);
    void SetExtraRoom(qreal left, qreal right);
    qint64 TimeAt(const QPointF& position) const;

    std::vector<CurveStyle> styles_;
    std::vector<Trace> traces_;
    CurvesItem* curves_ = nullptr;
    QDateTimeAxis* timeAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    AxisStyle leftStyle_;
    AxisStyle rightStyle_;
    // Room added beside the plot to line it up with the other charts'.
    qreal extraLeft_ = 0;
    qreal extraRight_ = 0;
    TimeRange range_;
    bool dense_ = false;
    // Where the last drag event was, while the left button is down.
    std::optional<QPointF> dragFrom_;
    QString hoverText_;
};

} // namespace veltrano
