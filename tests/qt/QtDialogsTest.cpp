#include "qt/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace veltrano {
namespace {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
};

// Shows a box and reads it back from inside its own modal loop, then closes it.
SeenBox Show(const std::function<void(QtDialogs&)>& show) {
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                box->isModal()};
        box->accept();
    });
    QtDialogs dialogs;
    show(dialogs);
    return seen;
}

TEST(QtDialogsTest, BoxesShowTextCaptionIconAndOneOkButton) {
    struct Case {
        std::function<void(QtDialogs&)> show;
        QString caption;
        QString text;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {[](QtDialogs& d) { d.ShowMessage("请先打开串口", "提示", MessageIcon::None); }, "提示",
         "请先打开串口", QMessageBox::NoIcon},
        {[](QtDialogs& d) { d.ShowMessage("层数超出范围", "警告", MessageIcon::Warning); }, "警告",
         "层数超出范围", QMessageBox::Warning},
        {[](QtDialogs& d) { d.ShowError("'x' is not a valid integer value"); }, "Veltrano V2.2",
         "'x' is not a valid integer value", QMessageBox::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SeenBox seen = Show(c.show);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        EXPECT_TRUE(seen.modal);
    }
}

} // namespace
} // namespace veltrano
