/*
 * Checks how the serial port list is sorted and how the window's port button, status bar and
 * colour shapes follow the port. The sort is tested alone with parameterised cases. The rest
 * drives the form against fake ports, comm and dialogs: FormCreate or entering the list fills
 * cbb_Com from the ports, a click passes the selected name and the typed rate to comm, and the
 * test then reads back both sides. The button's caption decides whether a click opens or closes,
 * so each path that changes the port must leave the matching caption behind.
 */
#include "link/PortNames.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace veltrano::testing {
namespace {

using Names = std::vector<std::string>;

// PrintTo is found by the test library through the argument's type, so a failing case is reported
// by its name instead of a dump of its bytes.
struct SortCase {
    const char* name;
    Names given;
    Names sorted;

    friend void PrintTo(const SortCase& c, std::ostream* out) { *out << c.name; }
};

class PortNameSortTest : public ::testing::TestWithParam<SortCase> {};

// Names are compared as text, not by their numbers: COM10 comes before COM2 because '1' is less
// than '2' at the fourth character.
TEST_P(PortNameSortTest, SortsIgnoringCaseCharacterByCharacter) {
    Names names = GetParam().given;
    SortPortNames(names);
    EXPECT_EQ(names, GetParam().sorted);
}

// The lambda turns each case's name into part of the test's name, so the names must be unique
// within the suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortNameSortTest,
    ::testing::Values(
        SortCase{"Numbers", {"COM2", "COM10", "COM1"}, {"COM1", "COM10", "COM2"}},
        SortCase{"LetterCase", {"com3", "COM2", "Com1"}, {"Com1", "COM2", "com3"}},
        SortCase{"LinuxNames",
                 {"ttyUSB0", "COM9", "ttyS1", "ttyACM0"},
                 {"COM9", "ttyACM0", "ttyS1", "ttyUSB0"}},
        SortCase{"Suffix", {"COM1X", "COM1"}, {"COM1", "COM1X"}},
        // '_' lies between the upper and the lower case letters: comparing
        // lowered names puts it before every letter.
        SortCase{"Underscore", {"COMA", "COM_"}, {"COM_", "COMA"}},
        // A Windows port above COM9 opens by its device path, which may stand in the list
        // too. '\\' also lies between the upper and the lower case letters, so the paths come
        // before every plain name.
        SortCase{"WindowsDevicePaths",
                 {"COM3", "\\\\.\\COM10", "COM10", "com2"},
                 {"\\\\.\\COM10", "COM10", "com2", "COM3"}},
        SortCase{"DevicePathsAmongThemselves",
                 {"\\\\.\\COM9", "\\\\.\\com10", "\\\\.\\COM100"},
                 {"\\\\.\\com10", "\\\\.\\COM100", "\\\\.\\COM9"}},
        // Windows port names ignore case: names equal but for it keep the order given.
        SortCase{"EqualButForCase", {"com4", "COM4", "Com4"}, {"com4", "COM4", "Com4"}},
        SortCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kOpen = "打开串口";
constexpr const char* kClose = "关闭串口";
constexpr const char* kNoPort = "未发现可用串口或被占用";
constexpr Color kMarker{1, 2, 3};

// FormCreate is left to the tests, so that one can change the ports before the list is first
// filled, or leave the form as designed.
class SerialPortTest : public ShellFixture {
protected:
    // The port must start closed for a first click to be seen opening it. The names are given out
    // of order, so a list that was filled but not sorted shows up.
    SerialPortTest() {
        comm.open = false;
        ports.ports = Names{"COM3", "COM10", "COM1"};
    }

    void Click() { UserClick(form.btn_Com); }
    std::string Panel1() const { return form.StatusBar1.Panel(1); }
};

TEST_F(SerialPortTest, CreationFillsSortedListAndSelectsFirst) {
    form.FormCreate();
    EXPECT_EQ(form.cbb_Com.Items(), (Names{"COM1", "COM10", "COM3"}));
    EXPECT_EQ(form.cbb_Com.ItemIndex(), 0);
    EXPECT_EQ(form.cbb_Com.Text(), "COM1");
}

// Index 2 is picked first, so the return to the first item is a real change and not the selection
// left by creation.
TEST_F(SerialPortTest, EnteringRefillsAndReturnsToFirstItem) {
    form.FormCreate();
    form.cbb_Com.SetItemIndex(2);
    ports.ports = Names{"ttyUSB1", "ttyUSB0"};
    form.cbb_ComEnter();
    EXPECT_EQ(form.cbb_Com.Items(), (Names{"ttyUSB0", "ttyUSB1"}));
    EXPECT_EQ(form.cbb_Com.Text(), "ttyUSB0");
}

// nullopt means the list could not be read, unlike an empty list, which was read and holds
// nothing. Only the selection moves here; the items the form was designed with stay.
TEST_F(SerialPortTest, UnreadableListKeepsItemsButSelectsFirst) {
    const Names designed = form.cbb_Com.Items();
    ports.ports = std::nullopt;
    form.cbb_Com.SetItemIndex(4);
    form.cbb_ComEnter();
    EXPECT_EQ(form.cbb_Com.Items(), designed);
    EXPECT_EQ(form.cbb_Com.ItemIndex(), 0);
    EXPECT_EQ(form.cbb_Com.Text(), designed.front());
}

// An empty list does replace the items, which leaves index -1 and an empty text. The click still
// tries to open, and the failure is told in a message, not prevented beforehand.
TEST_F(SerialPortTest, EmptyListSelectsNothingAndOpenFails) {
    ports.ports = Names{};
    form.FormCreate();
    EXPECT_TRUE(form.cbb_Com.Items().empty());
    EXPECT_EQ(form.cbb_Com.ItemIndex(), -1);
    EXPECT_EQ(form.cbb_Com.Text(), "");

    comm.failNextOpen = true; // nothing by an empty name can be opened
    Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kNoPort);
    EXPECT_EQ(dialogs.messages[0].caption, "提示");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(form.btn_Com.Caption(), kOpen);
}

// Entering the list refills it; a click on it (picking an item) must not, or the item picked
// would be replaced by the first of a fresh list.
TEST_F(SerialPortTest, ClickingTheListKeepsItsItemsAndTheItemPicked) {
    form.FormCreate();
    form.cbb_Com.SetItemIndex(2);
    ports.ports = Names{"ttyUSB1", "ttyUSB0"};
    form.RunEvent([&] { form.cbb_Com.Click(); });
    EXPECT_EQ(form.cbb_Com.Items(), (Names{"COM1", "COM10", "COM3"}));
    EXPECT_EQ(form.cbb_Com.ItemIndex(), 2);
    EXPECT_EQ(form.cbb_Com.Text(), "COM3");
    EXPECT_FALSE(comm.open);
    EXPECT_EQ(comm.openCount, 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The rate comes from the text of cbb_Baud at the time of the click. The status text is compared
// to the last space, and its open form is spaced differently from its closed one.
TEST_F(SerialPortTest, OpenSetsPortAndShowsOpenState) {
    form.FormCreate();
    form.cbb_Baud.SetText("19200");
    Click();
    EXPECT_TRUE(comm.open);
    EXPECT_EQ(comm.portName, "COM1");
    EXPECT_EQ(comm.baudRate, 19200);
    EXPECT_EQ(form.shp_Com.Brush(), kGreen);
    EXPECT_EQ(form.btn_Com.Caption(), kClose);
    EXPECT_EQ(Panel1(), " 串口号:COM1   状态:已开启  波特率:19200");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

// Shape_baut is coloured by hand to stand for a finished probe; closing must reset it together
// with the port's own shape.
TEST_F(SerialPortTest, CloseShowsClosedStateAndEndsProbe) {
    form.FormCreate();
    Click();
    form.Shape_baut.SetBrush(kLime);
    Click();
    EXPECT_FALSE(comm.open);
    EXPECT_EQ(form.shp_Com.Brush(), kSilver);
    EXPECT_EQ(form.Shape_baut.Brush(), kSilver);
    EXPECT_EQ(form.btn_Com.Caption(), kOpen);
    EXPECT_EQ(Panel1(), " 串口号:COM1  状态:关闭");
}

// Only the exact open caption opens. Any other text takes the closing path, which also puts the
// open caption back, so the button recovers by itself.
TEST_F(SerialPortTest, AnyCaptionButOpenCloses) {
    form.btn_Com.SetCaption("something else");
    comm.open = true;
    Click();
    EXPECT_FALSE(comm.open);
    EXPECT_EQ(form.btn_Com.Caption(), kOpen);
}

// portBusy makes the open itself fail, while portAlreadyOpen has comm open before the click
// although the button still offers to open.
struct FailedOpenCase {
    const char* name;
    const char* baudText;
    bool portBusy;
    bool portAlreadyOpen;

    friend void PrintTo(const FailedOpenCase& c, std::ostream* out) { *out << c.name; }
};

// The fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class FailedOpenTest : public SerialPortTest,
                       public ::testing::WithParamInterface<FailedOpenCase> {};

TEST_P(FailedOpenTest, ReportsAndLeavesShownStateUnchanged) {
    const FailedOpenCase& c = GetParam();
    form.FormCreate();
    form.cbb_Baud.SetText(c.baudText);
    comm.failNextOpen = c.portBusy;
    comm.open = c.portAlreadyOpen;
    // A colour and a text that the form does not use for either state: if the failed click
    // repainted anything, even with the right closed look, the comparison below would fail.
    form.shp_Com.SetBrush(kMarker);
    form.StatusBar1.SetPanel(1, "before");

    Click();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kNoPort);
    EXPECT_EQ(dialogs.messages[0].caption, "提示");
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(form.btn_Com.Caption(), kOpen);
    EXPECT_EQ(form.shp_Com.Brush(), kMarker);
    EXPECT_EQ(Panel1(), "before");
    // A failed click must not close a port that was open before it, so the state expected is the
    // one the case began with.
    EXPECT_EQ(comm.open, c.portAlreadyOpen);
    // The name was handed over before the failing step and stays set.
    EXPECT_EQ(comm.portName, "COM1");
}

// The first three cases fail while the rate is converted, with "96OO" holding letters for zeros;
// the last two have a valid rate and fail at the port. The user sees the same message for all
// five.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedOpenTest,
    ::testing::Values(FailedOpenCase{"BaudNotANumber", "96OO", false, false},
                      FailedOpenCase{"BaudEmpty", "", false, false},
                      FailedOpenCase{"BaudTrailingText", "9600 baud", false, false},
                      FailedOpenCase{"PortBusy", "9600", true, false},
                      FailedOpenCase{"ProbeHoldsPortOpen", "9600", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The conversion comes before both the rate and the open, so a bad text leaves the fake's rate at
// 0 and its count of opens at 0.
TEST_F(SerialPortTest, BaudNotANumberDoesNotReachThePort) {
    form.FormCreate();
    form.cbb_Baud.SetText("fast");
    Click();
    EXPECT_EQ(comm.baudRate, 0);
    EXPECT_EQ(comm.openCount, 0);
}

TEST_F(SerialPortTest, TypedRateOutsideTheListIsUsedUnchanged) {
    form.FormCreate();
    form.cbb_Baud.SetText("14400");
    Click();
    EXPECT_EQ(comm.baudRate, 14400);
    EXPECT_EQ(Panel1(), " 串口号:COM1   状态:已开启  波特率:14400");
}

// A leading $ marks hexadecimal: 2580 is 8192 + 1280 + 128 = 9600. The port gets the number, the
// status bar keeps the text.
TEST_F(SerialPortTest, HexBaudTextIsConvertedButShownAsTyped) {
    form.FormCreate();
    form.cbb_Baud.SetText("$2580");
    Click();
    EXPECT_EQ(comm.baudRate, 9600);
    EXPECT_EQ(Panel1(), " 串口号:COM1   状态:已开启  波特率:$2580");
}

// openCount rises on opening only, so it is still 1 after the close and 2 after the third click.
TEST_F(SerialPortTest, TwoTogglesReturnToClosed) {
    form.FormCreate();
    Click();
    Click();
    EXPECT_FALSE(comm.open);
    EXPECT_EQ(comm.openCount, 1);
    EXPECT_EQ(form.btn_Com.Caption(), kOpen);
    EXPECT_EQ(Panel1(), " 串口号:COM1  状态:关闭");
    Click();
    EXPECT_TRUE(comm.open);
    EXPECT_EQ(comm.openCount, 2);
}

// The closing text takes the name from the list, not from the port that was open: COM3 is opened,
// entering the list goes back to COM1, and COM1 is what the bar then names.
TEST_F(SerialPortTest, CloseAfterEnteringListNamesTheFirstItem) {
    form.FormCreate();
    form.cbb_Com.SetItemIndex(2);
    Click();
    EXPECT_EQ(comm.portName, "COM3");
    form.cbb_ComEnter();
    Click();
    EXPECT_EQ(Panel1(), " 串口号:COM1  状态:关闭");
}

// The device goes without a click, so the form has to react to comm itself and reach the same
// state as an ordinary close, caption included.
TEST_F(SerialPortTest, LostPortShowsClosedState) {
    form.FormCreate();
    Click();
    form.Shape_baut.SetBrush(kLime);
    comm.LoseDevice();
    EXPECT_FALSE(comm.open);
    EXPECT_EQ(form.shp_Com.Brush(), kSilver);
    EXPECT_EQ(form.Shape_baut.Brush(), kSilver);
    EXPECT_EQ(form.btn_Com.Caption(), kOpen);
    EXPECT_EQ(Panel1(), " 串口号:COM1  状态:关闭");
    // The next click opens again rather than closing a port that is gone.
    Click();
    EXPECT_TRUE(comm.open);
}

} // namespace
} // namespace veltrano::testing
