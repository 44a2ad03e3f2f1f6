// One folder for every file dialog of the tool, starting where the user keeps documents.
#include "qt/Application.h"
#include "qt/CurvesWindow.h"
#include "qt/QtDialogs.h"
#include "support/qt/FileDialogAnswer.h"
#include "support/qt/QtPrinters.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// HOME is a fresh folder for as long as this lives.
class HomeOverride {
public:
    // The old value is read before the new one is set, since members are initialised before the
    // body runs. The folder is declared first, so it exists by the time its path is needed.
    HomeOverride() : old_(qgetenv("HOME")) { qputenv("HOME", home_.path().toLocal8Bit()); }
    ~HomeOverride() { qputenv("HOME", old_); }
    // A copy would put the old value back a second time, perhaps while the other object is still
    // in use.
    HomeOverride(const HomeOverride&) = delete;
    HomeOverride& operator=(const HomeOverride&) = delete;

    QString Path() const { return home_.path(); }

private:
    QTemporaryDir home_;
    QByteArray old_;
};

const FileChoice kFloorTable{.title = "导出楼层表",
                             .typeName = "CSV 文件",
                             .extension = "csv",
                             .suggestedName = "楼层表.csv"};

// A first dialog never proposes a folder that does not exist.
TEST(FileFolderTest, TheFirstDialogOpensInTheDocumentsFolderOrElseAtHome) {
    const HomeOverride home;
    // The case without the folder comes first, because both rounds share one home and the folder
    // stays once it has been made.
    for (const bool documents : {false, true}) {
        SCOPED_TRACE(documents ? "with Documents" : "without Documents");
        const QString expected =
            documents ? QDir(home.Path()).filePath(QStringLiteral("Documents")) : home.Path();
        if (documents) {
            ASSERT_TRUE(QDir().mkpath(expected));
        }
        // A new object in each round, so no folder remembered from the first can decide the
        // second.
        QtDialogs dialogs;
        const SeenFileDialog seen = AnswerFileDialog(
            {}, [&] { dialogs.SaveFile(kFloorTable, [](const auto& write) { write("x"); }); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.folder, expected);
        // A full path: the folder the dialog opened in, joined with the suggested name.
        EXPECT_EQ(seen.preselected,
                  QStringList{QDir(expected).filePath(QStringLiteral("楼层表.csv"))});
    }
}

// The curves window's exports and the main window's file dialogs open where any of them was
// left last.
TEST(FileFolderTest, EveryDialogOpensWhereTheLastWasLeft) {
    const HomeOverride home;
    const QTemporaryDir folders;
    const QString curvesFolder = folders.filePath(QStringLiteral("curves"));
    const QString tablesFolder = folders.filePath(QStringLiteral("tables"));
    ASSERT_TRUE(QDir().mkpath(curvesFolder) && QDir().mkpath(tablesFolder));
    // The settings file lies in the temporary folder, so the test depends on no settings kept
    // elsewhere. The overridden HOME must already be in place when the tool starts.
    Application tool({.language = {},
                      .resetSettings = false,
                      .settingsFile = folders.filePath(QStringLiteral("veltrano.conf"))},
                     MakeCurvesWindow);
    TForm1& form = tool.Form();
    form.RunEvent([&] { tool.Tool().floorTable.Button21.Click(); });
    tool.Curves().Open();
    auto& curves = static_cast<CurvesWindow&>(*tool.Curves().Window());
    const auto exportFloorTable = [&form, &tool] {
        form.RunEvent(tool.Tool().floorTable.AdvStringGrid1.ContextCommands().front().onClick);
    };

    // Three dialogs follow each other, and each must open where the one before was answered: home
    // first, then curves, then tables. The order of the steps is therefore part of the test. This
    // home has no Documents folder, which is why the first opens in home itself.
    const SeenFileDialog csv =
        AnswerFileDialog(QDir(curvesFolder).filePath(QStringLiteral("ride.csv")),
                         [&] { EXPECT_TRUE(curves.ExportCsv()); });
    ASSERT_TRUE(csv.shown);
    EXPECT_EQ(csv.folder, home.Path()) << "the first dialog of all";

    const SeenFileDialog table = AnswerFileDialog(
        QDir(tablesFolder).filePath(QStringLiteral("car-2.csv")), exportFloorTable);
    ASSERT_TRUE(table.shown);
    EXPECT_EQ(table.folder, curvesFolder) << "where the curves' export was left";
    // Shows that the answer was used as the place to write, not merely remembered as a folder.
    EXPECT_TRUE(QFile::exists(QDir(tablesFolder).filePath(QStringLiteral("car-2.csv"))));

    const SeenFileDialog picture = AnswerFileDialog({}, [&] { curves.ExportImage(); });
    ASSERT_TRUE(picture.shown);
    EXPECT_EQ(picture.folder, tablesFolder) << "where the floor table's export was left";
    ASSERT_EQ(picture.preselected.size(), 1);
    // The proposed file must lie in the same folder the dialog shows, so both are checked.
    EXPECT_EQ(QFileInfo(picture.preselected[0]).absolutePath(), tablesFolder);
}

} // namespace
} // namespace veltrano::testing
