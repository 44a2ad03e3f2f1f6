// The setup remembered from one run to the next, in a settings file of the test's own.
#include "qt/Application.h"
#include "qt/CurvesWindow.h"
#include "qt/LogView.h"
#include "support/qt/EventWait.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

// Each test gets a fixture of its own, and so a runtime directory and a folder of its own. The
// settings file does not exist until a tool or WriteSettings makes it, so a test that writes
// nothing first starts as a first run does.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        // Two ports besides the system's, so that the last one chosen is not the first.
        EXPECT_TRUE(QDir().mkpath(runtime.PortsDir()));
        // The links need a target that exists: a link whose device has gone is left out of the
        // port list, and Start would then wait for "ttyV8" in vain.
        for (const char* port : {"/ttyV7", "/ttyV8"})
            EXPECT_TRUE(QFile::link(QStringLiteral("/dev/null"), runtime.PortsDir() + port));
    }

    // With no language named, the language has to come from the file or the design. The path is
    // the same at each call, so two tools made one after the other in a test behave as two runs.
    StartOptions Options() const {
        return {.language = {}, .resetSettings = false, .settingsFile = settingsFile};
    }

    // Starts the tool as the program does and waits until its port list has been read.
    static void Start(Application& tool) {
        tool.Show();
        // Held by reference, so that each poll looks at the list as it is by then and not at a
        // copy taken before it was filled.
        const auto& ports = tool.Form().cbb_Com.Items();
        EXPECT_TRUE(WaitUntil(
            [&] { return std::find(ports.begin(), ports.end(), "ttyV8") != ports.end(); }, 5s));
    }

    static LogView& Log(Application& tool) {
        return *tool.View().findChild<LogView*>(QStringLiteral("Memo_MSG"));
    }

    // WriteOnly empties an existing file, so a later case does not inherit what an earlier case or
    // its tool left there. The file is closed on return, before any tool reads it.
    void WriteSettings(const QByteArray& content) const {
        QFile file(settingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The design's setup, as a first run shows it.
    static void ExpectDesign(Application& tool) {
        // Call it after Start: the port's index means something only once the list is filled. The
        // curves window has to be opened as well, since the chosen span is read from the window
        // itself.
        TForm1& form = tool.Form();
        EXPECT_EQ(tool.ShownLanguage(), Language::Chinese);
        EXPECT_EQ(form.cbb_Baud.Text(), "9600");
        EXPECT_EQ(form.Edit3.Text(), "01");
        EXPECT_EQ(form.cbb_Com.ItemIndex(), 0);
        EXPECT_FALSE(Log(tool).TimesShown());
        EXPECT_EQ(tool.View().pos(), QPoint(265, 212));
        tool.Curves().Open();
        EXPECT_EQ(static_cast<CurvesWindow*>(tool.Curves().Window())->Time().ChosenSpan(),
                  TimeWindow::Span::Minute);
    }

    RuntimeDirOverride runtime;
    QTemporaryDir folder;
    // Built from `folder`, which therefore has to be declared before it.
    QString settingsFile = folder.filePath(QStringLiteral("veltrano.conf"));
};

// The values set in the first run differ from the design's (19200 against 9600, 0A against 01,
// Hour against Minute), so a setting that was not kept shows up as the design's value.
TEST_F(SettingsTest, TheSetupComesBackInTheNextRun) {
    const QString files = folder.filePath(QStringLiteral("tables"));
    ASSERT_TRUE(QDir().mkpath(files));
    const QRect mainPlace(100, 80, 1400, 800);
    const QRect curvesPlace(300, 200, 900, 600);
    {
        // The block ends the first tool before the second is made, so the second can know these
        // values only from the file.
        Application tool(Options(), MakeCurvesWindow);
        Start(tool);
        TForm1& form = tool.Form();
        form.cbb_Com.SetText("ttyV8");
        form.cbb_Baud.SetText("19200");
        form.Edit3.SetText("0A");
        Log(tool).SetTimesShown(true);
        tool.View().RestorePlaceAndSize(mainPlace);
        tool.Curves().Open();
        auto& curves = static_cast<CurvesWindow&>(*tool.Curves().Window());
        curves.ChooseSpan(TimeWindow::Span::Hour);
        curves.move(curvesPlace.topLeft());
        curves.resize(curvesPlace.size());
        // What is remembered is the folder of the picked file: picking tables/a.csv makes "tables"
        // the last folder. The file itself need not exist.
        tool.Dialogs().Folder().Picked(QDir(files).filePath(QStringLiteral("a.csv")));
        tool.ChooseLanguage(Language::English);
        tool.View().close();
    }
    Application tool(Options(), MakeCurvesWindow);
    Start(tool);
    TForm1& form = tool.Form();
    EXPECT_EQ(tool.ShownLanguage(), Language::English);
    EXPECT_EQ(form.cbb_Com.Text(), "ttyV8");
    // The model's captions stay Chinese although the tool now shows English; translation happens
    // only where a text is shown.
    EXPECT_EQ(form.btn_Com.Caption(), "打开串口") << "selected, not opened";
    EXPECT_FALSE(form.Comm1().IsOpen());
    EXPECT_EQ(form.cbb_Baud.Text(), "19200");
    EXPECT_EQ(form.Edit3.Text(), "0A");
    EXPECT_TRUE(Log(tool).TimesShown());
    EXPECT_EQ(tool.View().PlaceAndSize(), mainPlace);
    EXPECT_EQ(tool.Dialogs().LastFolder(), files);
    tool.Curves().Open();
    auto& curves = static_cast<CurvesWindow&>(*tool.Curves().Window());
    EXPECT_EQ(curves.Time().ChosenSpan(), TimeWindow::Span::Hour);
    // Put together as it was set: move() places the frame's corner, while resize() sets the size
    // without the frame.
    EXPECT_EQ(QRect(curves.frameGeometry().topLeft(), curves.size()), curvesPlace);
}

TEST_F(SettingsTest, ADamagedFileGivesTheDesignAndSaysSo) {
    struct Case {
        const char* name;
        QByteArray content;
        // Pieces of text that must each occur somewhere in what the tool writes to stderr; their
        // order does not matter.
        std::vector<const char*> said;
    };
    // The first content is given its length because it holds a zero byte, which would end a plain
    // string. The second has one unusable value for each setting, so that each must be refused,
    // and named, by itself.
    const Case cases[] = {
        {"not a settings file",
         QByteArray("\x01\x02\xff\xfe[\x00 garbage=\n\x80", 12),
         {"the settings are damaged"}},
        {"values the tool never writes",
         "[General]\nlanguage=fr\n[port]\nrate=fast\nname=\n[device]\naddress=zz\n[windows]\n"
         "main=@Rect(1 2)\ncurves=@Variant(\\0\\0\\0\\x7f)\n[curves]\nrange=week\n[log]\n"
         "showTimes=maybe\n",
         {"language", "port/rate", "port/name", "device/address", "windows/main", "windows/curves",
          "curves/range", "log/showTimes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.content);
        ::testing::internal::CaptureStderr();
        std::string said;
        {
            Application tool(Options(), MakeCurvesWindow);
            // The capture ends as soon as the tool is constructed, so the complaints must come
            // from reading the file at that point, not from a later use of a value.
            said = ::testing::internal::GetCapturedStderr();
            Start(tool);
            ExpectDesign(tool);
        }
        for (const char* words : c.said)
            EXPECT_NE(said.find(words), std::string::npos) << words << " in:\n" << said;
    }
}

// A folder cannot be read as a file whoever runs the test, whereas a file without read permission
// would still open for root.
TEST_F(SettingsTest, SettingsThatCannotBeReadGiveTheDesignAndSaySo) {
    ASSERT_TRUE(QDir().mkpath(settingsFile)) << "a folder where the file should be";
    ::testing::internal::CaptureStderr();
    Application tool(Options(), MakeCurvesWindow);
    const std::string said = ::testing::internal::GetCapturedStderr();
    Start(tool);
    ExpectDesign(tool);
    EXPECT_NE(said.find("the settings cannot be read"), std::string::npos) << said;
}

// A screen that is gone, or smaller now: the windows open where the design puts them.
TEST_F(SettingsTest, AWindowPlaceOffTheScreensIsNotTaken) {
    // The curves' place spans x from -2000 to -1101, wholly to the left of 0.
    WriteSettings("[windows]\nmain=@Rect(1900 1000 1481 764)\ncurves=@Rect(-2000 0 900 600)\n");
    Application tool(Options(), MakeCurvesWindow);
    Start(tool);
    EXPECT_EQ(tool.View().pos(), QPoint(265, 212));
    tool.Curves().Open();
    const QRect curves = tool.Curves().Window()->frameGeometry();
    EXPECT_GE(curves.left(), 0);
    // The saved size is refused along with the position, not merely moved onto the screen.
    EXPECT_NE(curves.size(), QSize(900, 600));
}

TEST_F(SettingsTest, ResetForgetsAndALanguageOnTheCommandLineIsRemembered) {
    // Both values differ from the design's, so ExpectDesign fails if either is still taken from
    // the file.
    WriteSettings("[General]\nlanguage=en\n[port]\nrate=19200\n");
    {
        StartOptions reset = Options();
        reset.resetSettings = true;
        Application tool(reset, MakeCurvesWindow);
        Start(tool);
        ExpectDesign(tool);
    }
    // Looked at after the tool has gone: the old keys are erased, and a run that stays with the
    // design's setup writes none in their place.
    EXPECT_TRUE(QSettings(settingsFile, QSettings::IniFormat).allKeys().isEmpty());

    StartOptions english = Options();
    english.language = Language::English;
    {
        // Never shown or closed: making and destroying the tool must be enough to store the
        // language.
        Application tool(english);
        EXPECT_EQ(tool.ShownLanguage(), Language::English);
    }
    // These options name no language, so English can only come from the file.
    Application tool(Options(), MakeCurvesWindow);
    EXPECT_EQ(tool.ShownLanguage(), Language::English);
}

} // namespace
} // namespace veltrano::testing
