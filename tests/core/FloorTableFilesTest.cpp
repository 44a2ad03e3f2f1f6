// "导出楼层表…" and "导入楼层表…": the floor table kept in a file and taken up again.
#include "FloorFileFaultCases.h"
#include "floors/FloorTableFile.h"
#include "support/ContextCommand.h"
#include "support/FormFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace veltrano::testing {
namespace {

const std::string& kHeader = kFloorFileHeader;

// Everything an import or a generation sets, to compare tables and to see that nothing moved.
struct TableState {
    // State() fills these members by position, so their order here and the order there have to
    // change together. Swapping two texts would still compile.
    std::vector<std::string> displayFloors, heights;
    std::string total, lowest, highest, selectedFloor, selectedDisplay, selectedHeight;
    bool floorZero = false, heightsConfigured = false;
    // Counts the header row as well, and bounds the loop that collects the cells.
    int gridRows = 0;
    std::vector<std::string> gridCells;

    // Compares every member, so a member added later takes part in all the checks without further
    // work.
    bool operator==(const TableState&) const = default;
};

class FloorTableFilesTest : public FormFixture {
protected:
    // Takes a snapshot from both sides: the two lists the form keeps and what its boxes and grid
    // show. A change that reached one side and not the other makes two snapshots differ.
    TableState State() const {
        const FloorTable& table = tool.floorTable;
        // Edit65 comes before Edit63 and Edit64 because the total is the first text in the struct.
        TableState state{form.State().DisplayFloors,
                         form.State().FloorHeights,
                         table.Edit65.Text(),
                         table.Edit63.Text(),
                         table.Edit64.Text(),
                         table.Edit69.Text(),
                         table.Edit67.Text(),
                         table.Edit10.Text(),
                         table.CheckBox1.Checked(),
                         table.CheckBox2.Checked(),
                         table.AdvStringGrid1.RowCount(),
                         {}};
        // Goes row by row with the header included, three cells a row, so a table of three floors
        // gives twelve texts.
        for (int row = 0; row < state.gridRows; ++row)
            for (int column = 0; column < 3; ++column)
                state.gridCells.push_back(table.AdvStringGrid1.Cell(column, row));
        return state;
    }

    // An empty height stands for heights that are not configured: CheckBox2 goes off, Edit16 still
    // gets a number, and the generated heights are all 0.
    void Generate(const std::string& lowest, const std::string& highest, bool floorZero,
                  const std::string& height) {
        tool.floorTable.Edit63.SetText(lowest);
        tool.floorTable.Edit64.SetText(highest);
        tool.floorTable.CheckBox1.SetChecked(floorZero);
        tool.floorTable.CheckBox2.SetChecked(!height.empty());
        tool.floorTable.Edit16.SetText(height.empty() ? "28" : height);
        UserClick(tool.floorTable.Button21);
    }

    // Sets what the open dialog will hand over before the command runs, since the command asks for
    // the file straight away. The content comes from memory and no file is touched.
    void Import(const std::string& file) {
        dialogs.fileToOpen.outcome = OpenedFile::Outcome::Read;
        dialogs.fileToOpen.content = file;
        RunCommand("导入楼层表…");
    }

    // A command of the floor table grid's context menu, as the view runs it.
    void RunCommand(const std::string& caption) {
        // A failed ASSERT leaves this helper alone, and the calling test goes on after it.
        ASSERT_TRUE(RunContextCommand(form, tool.floorTable.AdvStringGrid1, caption))
            << "no command " << caption;
    }

    // The frames of "发送楼层配置", each acknowledged: the total, the display floors, the
    // heights.
    std::vector<TMybuf> Download() {
        // Earlier frames are dropped so that the list returned holds this download and nothing
        // else.
        comm.written.clear();
        UserClick(tool.floorDownload.Button22);
        // The replies are fixed texts: tables of three, four and six floors all get the same
        // three.
        comm.Receive(Bytes("01 06 00 00 00 03 C9 CB"));
        comm.Receive(Bytes("01 10 00 20 00 03 81 C2"));
        comm.Receive(Bytes("01 10 00 90 00 03 80 25"));
        // An EXPECT, because ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(comm.written.size(), 3u) << "the total, the display floors, the heights";
        return comm.written;
    }
};

TEST_F(FloorTableFilesTest, TheGridOffersExportAndImport) {
    std::vector<std::string> captions;
    for (const auto& command : tool.floorTable.AdvStringGrid1.ContextCommands())
        captions.push_back(command.caption);
    // Pins the order of the menu as well as its words, and RunCommand finds the commands by these
    // captions.
    EXPECT_EQ(captions, (std::vector<std::string>{"导出楼层表…", "导入楼层表…"}));
}

TEST_F(FloorTableFilesTest, AnImportedTableIsTheGeneratedOne) {
    const struct {
        const char* what;
        // Kept as a function so that each table is generated in its own turn of the loop and not
        // while the list is built.
        std::function<void()> generate;
        std::string file;
    } cases[] = {
        {"basements, no floor 0, heights", [this] { Generate("-1", "2", false, "30"); },
         kHeader + "0,-1,0\n1,1,30\n2,2,30\n"},
        {"floor 0, no heights", [this] { Generate("-2", "3", true, ""); },
         kHeader + "0,-2,0\n1,-1,0\n2,0,0\n3,1,0\n4,2,0\n5,3,0\n"},
        {"from the ground floor", [this] { Generate("1", "4", false, "35"); },
         kHeader + "0,1,0\n1,2,35\n2,3,35\n3,4,35\n"},
        {"saved by Notepad: CR LF, none after the last row",
         [this] { Generate("1", "3", false, "40"); },
         "physical_floor,display_floor,height_dm\r\n0,1,0\r\n1,2,40\r\n2,3,40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.generate();
        // The snapshot is taken before the download, at the same point at which the imported table
        // is compared later.
        const TableState generated = State();
        const std::vector<TMybuf> generatedFrames = Download();

        // Another table, and the boxes the other way round: the import sets them from the file.
        Generate("-10", "89", false, "");
        tool.floorTable.CheckBox1.SetChecked(!generated.floorZero);
        tool.floorTable.CheckBox2.SetChecked(!generated.heightsConfigured);
        Import(c.file);
        // The table in between has 99 floors, from -10 to 89 without 0, so rows left over from it
        // would show in the row count or the cells. Equality also means that the import derives
        // the total, the lowest and highest floor and both check boxes from the rows, and selects
        // physical floor 0 as a generation does.
        EXPECT_EQ(State(), generated);
        // Equal frames show that the device would get the same bytes whichever way the table came
        // about.
        EXPECT_EQ(Download(), generatedFrames);
    }
    // Nothing is cleared between the cases, so this covers all four imports.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(dialogs.fileDialogs.back().title, "导入楼层表");
    EXPECT_EQ(dialogs.fileDialogs.back().extension, "csv");
}

TEST_F(FloorTableFilesTest, AnImportedTableIsEditedAsAGeneratedOne) {
    Import(kHeader + "0,-3,0\n1,-2,33\n2,-1,33\n3,1,40\n4,2,33\n");
    // The lowest and highest floor are the first and last display floor of the file, and the total
    // is its five rows.
    EXPECT_EQ(tool.floorTable.Edit63.Text(), "-3");
    EXPECT_EQ(tool.floorTable.Edit64.Text(), "2");
    EXPECT_EQ(tool.floorTable.Edit65.Text(), "5");
    EXPECT_FALSE(tool.floorTable.CheckBox1.Checked());
    EXPECT_TRUE(tool.floorTable.CheckBox2.Checked());

    // From the row of physical floor 2 renumbered from -2: floor 0 is skipped as in the file.
    tool.floorTable.AdvStringGrid1.ClickCell(0, 3);
    tool.floorTable.Edit67.SetText("-2");
    tool.floorTable.Edit10.SetText("36");
    UserClick(tool.floorTable.Button18);
    // The rows above the selected one are left alone, so -2 now stands twice: once from the file
    // and once as the new start. Repeated display floors are not refused.
    EXPECT_EQ(form.State().DisplayFloors, (std::vector<std::string>{"-3", "-2", "-2", "-1", "1"}));
    // The height goes to physical floor 2 alone, while the renumbering runs on to the end of the
    // table.
    EXPECT_EQ(form.State().FloorHeights, (std::vector<std::string>{"0", "33", "36", "40", "33"}));
}

// Every file of the reader's faults, imported: one "提示" box in the reader's words, and the
// table as it was.
TEST_F(FloorTableFilesTest, AFaultyFileLeavesEverythingAsItWas) {
    Generate("-2", "5", false, "30");
    // Taken once for the whole loop, so a small change made by one import would fail that case and
    // those after it.
    const TableState before = State();
    for (const auto& c : FloorFileFaultCases()) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        Import(c.file);
        // Stops the test before messages[0] is read from an empty list.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].caption, "提示");
        EXPECT_EQ(State(), before);
    }

    dialogs.messages.clear();
    // The dialog gave a file that could not be read, so the box carries the system's reason and no
    // line.
    dialogs.fileToOpen = {
        .outcome = OpenedFile::Outcome::Failed, .content = {}, .error = "Permission denied"};
    RunCommand("导入楼层表…");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "文件未能读取：Permission denied");

    dialogs.messages.clear();
    // A default OpenedFile stands for a dialog that was cancelled.
    dialogs.fileToOpen = {};
    RunCommand("导入楼层表…");
    EXPECT_TRUE(dialogs.messages.empty()) << "a cancelled dialog says nothing";
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FloorTableFilesTest, AnExportedTableComesBackTheSame) {
    Generate("-2", "5", false, "33");
    // Grid row 4 is physical floor 3, with display floor 2. The click loads that 2 into Edit67, so
    // the update renumbers the rest to what it was and changes one height.
    tool.floorTable.AdvStringGrid1.ClickCell(0, 4);
    tool.floorTable.Edit10.SetText("40");
    UserClick(tool.floorTable.Button18);
    const TableState edited = State();

    RunCommand("导出楼层表…");
    ASSERT_TRUE(dialogs.savedFile.has_value());
    EXPECT_EQ(*dialogs.savedFile,
              kHeader + "0,-2,0\n1,-1,33\n2,1,33\n3,2,40\n4,3,33\n5,4,33\n6,5,33\n");
    EXPECT_EQ(dialogs.fileDialogs.back().suggestedName, "楼层表.csv");

    // Puts a table of other floors and no heights in place, so that the import has something to
    // undo.
    Generate("1", "3", true, "");
    Import(*dialogs.savedFile);
    // The whole state is not compared: the edited table had physical floor 3 selected, and an
    // import goes back to physical floor 0.
    EXPECT_EQ(State().displayFloors, edited.displayFloors);
    EXPECT_EQ(State().heights, edited.heights);
    EXPECT_EQ(State().gridCells, edited.gridCells);
}

TEST_F(FloorTableFilesTest, ATableThatCannotBeSentIsNotExported) {
    // No table has been generated yet, and an empty one is refused with its own words.
    RunCommand("导出楼层表…");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "楼层表为空，请先生成序列");

    Generate("1", "5", false, "30");
    tool.floorTable.AdvStringGrid1.ClickCell(0, 3);
    // The editor takes this text as it is; the check comes when the table is about to leave the
    // program.
    tool.floorTable.Edit10.SetText("2.8");
    UserClick(tool.floorTable.Button18);
    RunCommand("导出楼层表…");
    // Two, because the message about the empty table has not been cleared.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    // The message counts physical floors from 0, so grid row 3 is named as 2.
    EXPECT_EQ(dialogs.messages[1].text, "物理层2：层高“2.8”不是整数");
    EXPECT_EQ(dialogs.messages[1].caption, "提示");
    EXPECT_FALSE(dialogs.savedFile.has_value());
    EXPECT_TRUE(dialogs.fileDialogs.empty()) << "nothing is asked for a table that is refused";

    // The download refuses the same entry in the same words.
    comm.written.clear();
    UserClick(tool.floorDownload.Button22);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, "物理层2：层高“2.8”不是整数");
    // The entry is checked before the first frame, so the device is not left with a total and no
    // floors.
    EXPECT_TRUE(comm.written.empty());
}

TEST_F(FloorTableFilesTest, ASaveThatFailsSaysSoAndKeepsTheTable) {
    Generate("1", "5", false, "30");
    const TableState before = State();
    // The reason carries the path itself, and the box puts its own words in front.
    dialogs.saveError = "/media/usb/楼层表.csv：Read-only file system";
    RunCommand("导出楼层表…");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "文件未能保存：/media/usb/楼层表.csv：Read-only file system");
    EXPECT_EQ(dialogs.messages[0].caption, "提示");
    EXPECT_EQ(State(), before);

    // Cleared first, so that the second export meets the cancelled dialog and not the old error.
    dialogs.saveError.reset();
    dialogs.cancelSave = true;
    RunCommand("导出楼层表…");
    // Still the one message from the failed save.
    EXPECT_EQ(dialogs.messages.size(), 1u) << "a cancelled save says nothing";
    EXPECT_FALSE(dialogs.savedFile.has_value());
}

} // namespace
} // namespace veltrano::testing
