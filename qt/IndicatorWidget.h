#pragma once

#include "shell/FormDesign.h"

#include <QColor>
#include <QWidget>

namespace veltrano {

// A small filled circle or square with a white outline; its fill shows a piece of state.
class IndicatorWidget : public QWidget {
    Q_OBJECT

public:
    explicit IndicatorWidget(ShapeKind shape, QWidget* parent = nullptr);

    QColor Fill() const { return fill_; }
    void SetFill(const QColor& fill);
    ShapeKind Shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShapeKind shape_;
    QColor fill_;
};

} // namespace veltrano
