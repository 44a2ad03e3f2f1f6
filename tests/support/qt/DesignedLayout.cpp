/*
 * Walks the design table and compares each placed control with the live widget of the same name.
 * Names are searched from the top-level window, while geometry is relative to the parent, so a
 * position means something only together with the parent check.
 */
#include "support/qt/DesignedLayout.h"

#include "shell/FormDesign.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace veltrano::testing {

namespace {

// The length is passed along because a string_view need not end in a zero.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void ExpectDesignedLayout(const QWidget& client) {
    const QWidget* window = client.window();
    for (const ControlDesign& row : MainFormDesign()) {
        if (row.kind == ControlKind::Timer || row.kind == ControlKind::StatusBar)
            continue;
        SCOPED_TRACE(std::string(row.name));
        const auto* widget = window->findChild<QWidget*>(Text(row.name));
        // A missing widget ends the whole check, since the lines below dereference it; later rows
        // are then not compared.
        ASSERT_NE(widget, nullptr);
        const QWidget* parent =
            row.parent.empty() ? &client : window->findChild<QWidget*>(Text(row.parent));
        EXPECT_EQ(widget->parentWidget(), parent);
        EXPECT_EQ(widget->geometry(),
                  QRect(row.bounds.x, row.bounds.y, row.bounds.width, row.bounds.height));
        if (!row.accessibleName.empty()) {
            EXPECT_EQ(widget->accessibleName(), Text(row.accessibleName));
        }
    }
}

} // namespace veltrano::testing
