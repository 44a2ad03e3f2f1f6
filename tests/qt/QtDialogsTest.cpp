/*
 * Runs the real message boxes and file dialogs of QtDialogs and checks both what they show and
 * what they leave on disk. Each dialog blocks in its own modal loop, so helpers answer it from
 * inside that loop and copy what it showed for checks made after it has closed. File tests work in
 * a temporary folder and cover saving, reopening, cancelling, size limits and failures. One test
 * goes further and drives the import command of a whole ServiceTool, where a failed read must end
 * in a message box.
 */
#include "qt/QtDialogs.h"
#include "features/ServiceTool.h"
#include "support/Fakes.h"
#include "support/qt/FileDialogAnswer.h"
#include "support/qt/ModalWatcher.h"
#include "support/qt/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>

#include <csignal>
#endif

#include <functional>

#include <sys/stat.h>

namespace veltrano {
namespace {

// A copy of what a box showed, since the box itself is closed by the time the test looks. With no
// box seen, found stays false and the rest keeps its defaults.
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
                                // Some other modal widget leaves found false, which the test
                                // reports as "no message box".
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
    // ShowError is given no caption, so the last row expects the one QtDialogs supplies itself.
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

using testing::SeenFileDialog;

#if defined(Q_OS_UNIX)
// Files may grow no larger than `bytes` while it lives, as on a disk about to fill: a write
// beyond fails with EFBIG instead of the signal that would end the test program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The old limits are read first, because the destructor needs them to put things back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal is ignored before the limit drops, and the destructor raises the limit before
        // restoring the handler, so SIGXFSZ never meets its default action while the low limit
        // holds.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary process
        // may raise the soft one again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while the original
    // still needs them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};
#endif

// One QtDialogs serves all dialogs of a test, so the folder remembered from a save is there for
// the next open. The temporary folder is removed with its contents when the fixture goes.
class QtFileDialogsTest : public ::testing::Test {
protected:
    // Runs `use` with a file dialog in which `path` is picked, and tells what it showed.
    template <typename Use> SeenFileDialog WithPicked(const QString& path, Use use) {
        // An empty path stands for a cancelled dialog, as the cancel checks below use it.
        const SeenFileDialog seen = testing::AnswerFileDialog(path, use);
        EXPECT_TRUE(seen.shown) << "no file dialog";
        return seen;
    }

    QString InFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    QtDialogs dialogs;
    const FileChoice csv{.title = "导出楼层表",
                         .typeName = "CSV 文件",
                         .extension = "csv",
                         .suggestedName = "楼层表.csv"};
};

// Hands the text over in two pieces, "abcdef" as "abc" and "def", so a save that kept only the
// last piece would be noticed. The text needs at least 3 characters, as substr(3) throws on a
// shorter one. The closure holds its own copy of the text.
FileContent Content(const std::string& text) {
    return [text](const auto& write) {
        write(std::string_view(text).substr(0, 3));
        write(std::string_view(text).substr(3));
    };
}

TEST_F(QtFileDialogsTest, ASavedFileOpensAgainFromTheSameFolder) {
    ASSERT_TRUE(folder.isValid());
    SavedFile saved;
    const SeenFileDialog save = WithPicked(InFolder(QStringLiteral("楼层表.csv")), [&] {
        saved = dialogs.SaveFile(csv, Content("physical_floor\n0,1,0\n"));
    });
    EXPECT_EQ(save.caption, QStringLiteral("导出楼层表"));
    EXPECT_EQ(save.mode, QFileDialog::AcceptSave);
    EXPECT_EQ(save.filters,
              (QStringList{QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("所有文件 (*)")}));
    ASSERT_EQ(save.preselected.size(), 1);
    EXPECT_TRUE(save.preselected[0].endsWith(QStringLiteral("/楼层表.csv")));
    ASSERT_EQ(saved.outcome, SavedFile::Outcome::Saved) << saved.error;
    QFile written(InFolder(QStringLiteral("楼层表.csv")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Both pieces must arrive in order and byte for byte, with the line ends unchanged.
    EXPECT_EQ(written.readAll(), QByteArray("physical_floor\n0,1,0\n"));
    EXPECT_EQ(dialogs.LastFolder(), QDir(folder.path()).absolutePath());

    OpenedFile opened;
    const SeenFileDialog open = WithPicked(InFolder(QStringLiteral("楼层表.csv")), [&] {
        // No name is suggested here, and the limit of 1024 bytes is far above the 21 bytes saved.
        opened = dialogs.OpenFile({.title = "导入楼层表",
                                   .typeName = "CSV 文件",
                                   .extension = "csv",
                                   .suggestedName = {}},
                                  1024);
    });
    EXPECT_EQ(open.caption, QStringLiteral("导入楼层表"));
    EXPECT_EQ(open.mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.folder, QDir(folder.path()).absolutePath()) << "where the last dialog was left";
    ASSERT_EQ(opened.outcome, OpenedFile::Outcome::Read) << opened.error;
    EXPECT_EQ(opened.content, "physical_floor\n0,1,0\n");
}

TEST_F(QtFileDialogsTest, ANameWithoutItsExtensionGetsIt) {
    SavedFile saved;
    WithPicked(InFolder(QStringLiteral("second-car")),
               [&] { saved = dialogs.SaveFile(csv, Content("abcdef")); });
    ASSERT_EQ(saved.outcome, SavedFile::Outcome::Saved) << saved.error;
    EXPECT_TRUE(QFile::exists(InFolder(QStringLiteral("second-car.csv"))));
}

TEST_F(QtFileDialogsTest, ALargeFileIsRefusedUnreadAndACancelIsNothing) {
    QFile large(InFolder(QStringLiteral("large.csv")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte more than the 2048 allowed below.
    large.write(QByteArray(2049, 'x'));
    // Closing flushes the bytes, so the file has its full size before the dialog opens it.
    large.close();
    OpenedFile opened;
    WithPicked(large.fileName(), [&] { opened = dialogs.OpenFile(csv, 2048); });
    EXPECT_EQ(opened.outcome, OpenedFile::Outcome::TooLarge);
    EXPECT_TRUE(opened.content.empty());

    // The same variable is used again, so the outcome must change from TooLarge to Cancelled.
    WithPicked({}, [&] { opened = dialogs.OpenFile(csv, 2048); });
    EXPECT_EQ(opened.outcome, OpenedFile::Outcome::Cancelled);
    SavedFile saved;
    WithPicked({}, [&] { saved = dialogs.SaveFile(csv, Content("abcdef")); });
    EXPECT_EQ(saved.outcome, SavedFile::Outcome::Cancelled);
}

// A named pipe that no program writes to is refused at once, instead of holding the window
// until a writer comes; the import says so in a "提示" box.
TEST_F(QtFileDialogsTest, ANamedPipeWithoutAWriterIsRefusedAtOnce) {
    const QString fifo = InFolder(QStringLiteral("table.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    OpenedFile opened;
    WithPicked(fifo, [&] { opened = dialogs.OpenFile(csv, 2048); });
    EXPECT_EQ(opened.outcome, OpenedFile::Outcome::Failed);
    EXPECT_EQ(opened.error, "这是命名管道，没有程序向它写入");

    // The window's import, its file dialog and its box on the screen.
    testing::FakeComm comm;
    testing::FixedPortList ports;
    ServiceTool tool{comm, dialogs, ports};
    SeenBox seen;
    QTimer answer;
    // The import blocks in one modal loop after another, and the timer keeps firing inside them:
    // one tick finds the file dialog and accepts the pipe, a later one finds the box, reads it and
    // closes it.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
            dialog->selectFile(fifo);
            // QFileDialog makes accept() protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            // Read before done(), which ends the box's loop.
            seen = {true,        box->windowTitle(),     box->text(),
                    box->icon(), box->standardButtons(), box->isModal()};
            box->done(QMessageBox::Ok);
        }
    });
    // The timer must run before the command starts, since onClick returns only after its dialogs
    // are closed.
    answer.start(5);
    // The command is looked up by its caption; if none matches, no box appears and the assertion
    // below fails.
    for (const auto& command : tool.floorTable.AdvStringGrid1.ContextCommands())
        if (command.caption == "导入楼层表…")
            tool.form.RunEvent(command.onClick);
    answer.stop();
    ASSERT_TRUE(seen.found) << "no box";
    EXPECT_EQ(seen.caption, QStringLiteral("提示"));
    // The box puts its own opening words before the same reason that OpenFile gave above.
    EXPECT_EQ(seen.text, QStringLiteral("文件未能读取：这是命名管道，没有程序向它写入"));
}

// A folder where no file can be made: the save says why and writes nothing anywhere.
TEST_F(QtFileDialogsTest, ASaveWhereNothingCanBeWrittenFails) {
    // A plain file takes the place of the folder, so the path below it can be neither opened nor
    // created, whatever rights the test runs with.
    QFile blocker(InFolder(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SavedFile saved;
    WithPicked(InFolder(QStringLiteral("not-a-folder/楼层表.csv")),
               [&] { saved = dialogs.SaveFile(csv, Content("abcdef")); });
    ASSERT_EQ(saved.outcome, SavedFile::Outcome::Failed);
    EXPECT_NE(saved.error.find("not-a-folder"), std::string::npos) << saved.error;
    // Only the blocker may remain, so the failed save left no file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("not-a-folder")});
}

#if defined(Q_OS_UNIX)
// A disk that fills up half way (files may grow to 4 KiB here): the save fails and neither a
// cut-off file nor its temporary one is left behind.
TEST_F(QtFileDialogsTest, ASaveThatRunsOutOfRoomFailsAndLeavesNothing) {
    // 64 KiB is sixteen times the limit: the first piece of 3 bytes fits, the remaining 65533
    // cannot.
    const std::string text(64 * 1024, 'x');
    SavedFile saved;
    {
        // The limit ends with this block, before the results are checked.
        const FileSizeLimit limit(4096);
        WithPicked(InFolder(QStringLiteral("日志.txt")),
                   [&] { saved = dialogs.SaveFile(csv, Content(text)); });
    }
    EXPECT_EQ(saved.outcome, SavedFile::Outcome::Failed);
    EXPECT_NE(saved.error.find("日志.txt"), std::string::npos) << saved.error;
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}
#endif

} // namespace
} // namespace veltrano
