#include "qt/QtDialogs.h"

#include "qt/QtText.h"
#include "shell/FormDesign.h"

#include <QMessageBox>

namespace veltrano {
namespace {

void ShowModal(QWidget* owner, QMessageBox::Icon icon, const std::string& caption,
               const std::string& text) {
    QMessageBox box(icon, ToQString(caption), ToQString(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtDialogs::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    ShowModal(owner_, icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
              caption, text);
}

void QtDialogs::ShowError(const std::string& text) {
    ShowModal(owner_, QMessageBox::Critical, std::string(MainWindowDesign().title), text);
}

} // namespace veltrano
