// Makes the README's picture of the curves window: the real tool, on the virtual sensor's port,
// polls its travelling car for a few minutes; then Ctrl+T opens "实时曲线", the range "全部"
// is chosen and "导出图片…" saves the charts through the file dialog, as a user would.
//
//     readme_picture OUTPUT.png [SECONDS]
//
// Run it under Xvfb (scripts/readme-picture.sh) or with QT_QPA_PLATFORM=offscreen.
#include "PictureSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

using namespace std::chrono_literals;
using namespace veltrano;

QPushButton* ButtonNamed(const QWidget& parent, const QString& text) {
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

int Fail(const char* what) {
    std::fprintf(stderr, "readme_picture: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2)
        return Fail("usage: readme_picture OUTPUT.png [SECONDS]");
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 180;

    testing::PictureSession session;
    if (session.Failure() != nullptr)
        return Fail(session.Failure());
    Application& tool = session.Tool();
    FormView& view = tool.View();
    session.Click("Button1");
    std::fprintf(stderr, "readme_picture: polling the car for %d s\n", seconds);
    testing::Pump(std::chrono::seconds(seconds));

    view.activateWindow();
    if (!QTest::qWaitForWindowActive(&view))
        return Fail("the main window did not become active");
    QTest::keyClick(&view, Qt::Key_T, Qt::ControlModifier);
    QWidget* curves = tool.Curves().Window();
    if (curves == nullptr || !QTest::qWaitForWindowExposed(curves))
        return Fail("Ctrl+T opened no window");
    auto* range = curves->findChild<QComboBox*>();
    range->setCurrentIndex(range->findText(QStringLiteral("全部")));
    emit range->activated(range->currentIndex());
    testing::Pump(500ms);

    // The save dialog is modal: it is answered once it shows, and so is its question whether
    // to replace the picture of an earlier run.
    QTimer answer;
    answer.setInterval(100);
    bool named = false;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = question->button(QMessageBox::Yes))
                yes->click();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr || named)
            return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr || !name->isVisible())
            return;
        named = true;
        name->setText(output);
        // Not from within this tick: the dialog may ask its question in a loop of its own, and
        // this timer does not tick again until the tick before has returned.
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
    });
    answer.start();
    const QDateTime clicked = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(ButtonNamed(*curves, QStringLiteral("导出图片…")), Qt::LeftButton);
    if (!testing::WaitUntil([&] { return QFileInfo(output).lastModified() >= clicked; }, 5s))
        return Fail("no picture was saved");
    std::fprintf(stderr, "readme_picture: %s\n", qPrintable(output));
    return 0;
}
