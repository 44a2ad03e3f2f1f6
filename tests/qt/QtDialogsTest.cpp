#include "qt/QtDialogs.h"
#include "support/qt/ModalWatcher.h"
#include "support/qt/QtPrinters.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>

namespace veltrano {
namespace {

struct SeenBox {
    bool found = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
};

// Shows a box and reads it back from inside its own modal loop; the box is closed whatever
// was found, and the test asserts afterwards.
SeenBox Show(const std::function<void(QtDialogs&)>& show) {
    SeenBox seen;
    QtDialogs dialogs;
    testing::WithModalShown([&] { show(dialogs); },
                            [&seen](QWidget& shown) {
                                auto* box = qobject_cast<QMessageBox*>(&shown);
                                if (box == nullptr)
                                    return;
                                seen = {true,        box->windowTitle(),     box->text(),
                                        box->icon(), box->standardButtons(), box->isModal()};
                            });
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
        ASSERT_TRUE(seen.found) << "no message box";
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        EXPECT_TRUE(seen.modal);
    }
}

} // namespace
} // namespace veltrano
