#include "qt/IndicatorWidget.h"

#include <QPainter>

namespace veltrano {

IndicatorWidget::IndicatorWidget(ShapeKind shape, QWidget* parent)
    : QWidget(parent), shape_(shape) {}

void IndicatorWidget::SetFill(const QColor& fill) {
    if (fill_ == fill)
        return;
    fill_ = fill;
    update();
}

void IndicatorWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, shape_ == ShapeKind::Circle);
    painter.setPen(Qt::white);
    painter.setBrush(fill_);
    // The pen is one pixel wide and drawn inside the widget's last row and column.
    const QRect outline = rect().adjusted(0, 0, -1, -1);
    if (shape_ == ShapeKind::Circle)
        painter.drawEllipse(outline);
    else
        painter.drawRect(outline);
}

} // namespace veltrano
