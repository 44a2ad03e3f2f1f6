// The English of the window model's texts, the composed ones included, and Qt's own Chinese
// where the window is Chinese.
#include "qt/Translation.h"
#include "device/LiveStatus.h"
#include "features/ServiceTool.h"
#include "floors/FloorFileDialogs.h"
#include "qt/ComposedTexts.h"
#include "qt/QtDialogs.h"
#include "shell/ReplyWatch.h"
#include "support/Fakes.h"
#include "support/qt/ModalWatcher.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ShownTexts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// One table serves both directions: in English each text must give its translation, in Chinese it
// must come back unchanged, including the ones that are mere values.
TEST(TranslationTest, TheModelsTextsReadInEnglishAndStayAsTheyAreInChinese) {
    struct Case {
        std::string model;
        const char* english;
    };
    // Leading blanks and the spacing between parts belong to the texts and must survive
    // translation. In the port line, "ttyUSB0" and "9600" pass through as they are while the state
    // between them, a word of the model's, becomes "open".
    const Case cases[] = {
        {"打开串口", "Open port"},
        {" 22_楼层高度配置完成！", " 22_Floor heights set!"},
        {NoReplyText(0x01, 9600), "No reply (address 01, 9600)"},
        {" 串口号:ttyUSB0   状态:已开启  波特率:9600", " Port: ttyUSB0   State: open  Rate: 9600"},
        {"波特率 = (19200)，查询成功！", "Baud rate = (19200), found!"},
        {"设备楼层表有3处不同", "The device floor table differs in 3 places"},
        // the values of a composed text are translated where they are the model's words
        {"第5行：层高不是整数", "Line 5: Height is not an integer"},
        {"物理层1：层高“2.8”不是整数",
         "Physical floor 1: Height \u201c2.8\u201d is not an integer"},
        {"文件未能保存：/tmp/a.csv: Permission denied",
         "The file was not saved: /tmp/a.csv: Permission denied"},
        // values are shown as they are
        {"88", "88"},
        {"ttyUSB0", "ttyUSB0"},
        {"'x' is not a valid integer value", "'x' is not a valid integer value"},
    };
    {
        // ShownText takes no language: it follows the Translation that is alive. The block ends
        // the English one before the Chinese one is made.
        const Translation english(Language::English);
        for (const auto& c : cases)
            EXPECT_EQ(ShownText(c.model), QString::fromUtf8(c.english)) << c.model;
        EXPECT_EQ(ShownAccessibleName("读取"), "Requests sent") << "the counter, not the button";
        EXPECT_EQ(ShownAccessibleName("设备ID"), "Device ID");
    }
    const Translation chinese(Language::Chinese);
    for (const auto& c : cases)
        EXPECT_EQ(ShownText(c.model), QString::fromStdString(c.model));
}

// Every message about a floor table file or table the model can compose, as it composes it.
TEST(TranslationTest, EveryFloorFileMessageReadsInEnglish) {
    FakeComm comm;
    RecordingDialogs dialogs;
    FixedPortList ports;
    // Built only for its grid, which both functions that compose the messages take as an argument.
    const ServiceTool tool{comm, dialogs, ports};
    const Grid& columns = tool.floorTable.AdvStringGrid1;
    std::vector<std::string> messages;
    using Kind = FloorFileFault::Kind;
    // Walks the kinds by number, so TooLarge has to stay the first enumerator and NoFloors the
    // last, with no gaps between them; a kind added outside that range would go unchecked. Each
    // kind gives six messages, three fields times two lines, whether or not its wording uses them.
    for (int kind = static_cast<int>(Kind::TooLarge); kind <= static_cast<int>(Kind::NoFloors);
         ++kind)
        for (const auto field :
             {FloorFileField::PhysicalFloor, FloorFileField::DisplayFloor, FloorFileField::Height})
            for (const int line : {0, 7})
                messages.push_back(FloorFileFaultText({.kind = static_cast<Kind>(kind),
                                                       .line = line,
                                                       .field = field,
                                                       .fieldCount = 4,
                                                       .expectedFloor = 2},
                                                      columns));
    // Gives twelve messages: two kinds, two columns and three entered texts. The texts are an
    // empty one, a decimal number, and "层高", an entry that is also one of the model's own words.
    for (const auto kind : {FloorTableFault::Kind::NotAnInteger, FloorTableFault::Kind::OutOfRange})
        for (const auto column : {FloorColumn::DisplayFloor, FloorColumn::Height})
            for (const char* text : {"", "2.8", "层高"})
                messages.push_back(FloorTableFaultText(
                    {.physicalFloor = 3, .column = column, .kind = kind, .text = text}, columns));

    // The messages are already composed by now. The model writes Chinese whatever the window's
    // language is, and ShownText has to recognise the finished text.
    const Translation english(Language::English);
    // Collects the failures instead of stopping at the first, so that one run reports every text
    // still lacking its English.
    UntranslatedTexts untranslated;
    for (const auto& message : messages)
        untranslated.Check(ShownText(message), QString::fromStdString(message));
    EXPECT_TRUE(untranslated.Empty()) << untranslated.Report().toStdString();
}

// The words the live status writes for what the car does, whichever it does.
TEST(TranslationTest, TheLiveStatusWordsReadInEnglish) {
    std::vector<std::string> words;
    for (const std::uint8_t direction : {0, 1, 2})
        words.push_back(DirectionText(direction));
    for (const std::uint8_t door : {0, 1}) {
        // Only the door byte is set; the rest of the reading keeps its defaults.
        StatusReading reading;
        reading.doorByte = door;
        words.push_back(DoorText(reading));
    }
    const Translation english(Language::English);
    UntranslatedTexts untranslated;
    for (const auto& word : words)
        untranslated.Check(ShownText(word), QString::fromStdString(word));
    EXPECT_TRUE(untranslated.Empty()) << untranslated.Report().toStdString();
}

// A pattern without its translation, or a translation that drops a value, would show the
// model's Chinese or lose what it says.
TEST(TranslationTest, EveryComposedTextHasATranslationWithEachOfItsValues) {
    const Translation english(Language::English);
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (const char* pattern : ComposedTextPatterns()) {
        const QString chinese = QString::fromUtf8(pattern);
        // translate() hands back the source text when it finds no translation, so a missing entry
        // shows as a result equal to the pattern.
        const QString translated = QCoreApplication::translate(kComposedTextContext, pattern);
        EXPECT_NE(translated, chinese) << pattern;
        // Catches a translation that is only partly done, which would still differ from the
        // pattern.
        EXPECT_FALSE(HasChinese(translated)) << pattern;
        QStringList wanted;
        QStringList given;
        // The loop has no step of its own: next() in the body moves the iterator on.
        for (auto found = placeholder.globalMatch(chinese); found.hasNext();)
            wanted << found.next().captured();
        for (auto found = placeholder.globalMatch(translated); found.hasNext();)
            given << found.next().captured();
        // Sorted, because a translation may put its values in another order. Given "%2 … %1" for
        // "%1 … %2", both lists become %1, %2 and agree; a value dropped or used twice still makes
        // them differ.
        wanted.sort();
        given.sort();
        EXPECT_EQ(given, wanted) << pattern;
    }
}

// A button's text as it reads: without its mnemonic, "保存(&S)" as "保存", "&Save" as "Save".
QString Plain(QString text) {
    // The bracketed form has to go first. Taking out the "&" at once would turn "保存(&S)" into
    // "保存(S)", which this pattern no longer matches. "&Save" has no brackets, so only the second
    // removal touches it.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)$"));
    return text.remove(mnemonic).remove(QLatin1Char('&'));
}

TEST(TranslationTest, TheToolsBoxesShowTheModelsWordsInEnglish) {
    const Translation english(Language::English);
    QtDialogs dialogs;
    QString caption;
    QString text;
    // The first function shows the box, the second reads it while it is up. The texts are copied
    // out there and compared afterwards; if something other than a message box appeared, both
    // would stay empty and the comparisons would fail.
    WithModalShown(
        [&] { dialogs.ShowMessage("楼层范围超限（允许范围：1-100）", "提示", MessageIcon::None); },
        [&](QWidget& shown) {
            if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
                caption = box->windowTitle();
                text = box->text();
            }
        });
    EXPECT_EQ(caption, "Notice");
    EXPECT_EQ(text, "Total floors out of range (allowed: 1-100)");
    EXPECT_EQ(dialogs.ShownText("串口发送："), "Sent: ") << "as a saved log writes it";
}

// A text stays empty when its box or row of buttons is not found, so the comparison fails for it.
struct QtTexts {
    QString ok;
    QString yes;
    QString no;
    QString save;
    QString cancel;
};

// The texts of Qt's own buttons as the tool's boxes and file dialogs show them.
QtTexts ShownQtTexts() {
    // The boxes are made anew at each call, so their buttons get their texts under the Translation
    // alive at that moment.
    QtTexts texts;
    QtDialogs dialogs;
    WithModalShown([&] { dialogs.ShowMessage("文件为空", "提示", MessageIcon::None); },
                   [&](QWidget& shown) {
                       if (auto* box = qobject_cast<QMessageBox*>(&shown))
                           texts.ok = Plain(box->button(QMessageBox::Ok)->text());
                   });
    // This box is never shown: its standard buttons have their texts as soon as it is constructed.
    QMessageBox question(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    texts.yes = Plain(question.button(QMessageBox::Yes)->text());
    texts.no = Plain(question.button(QMessageBox::No)->text());
    QFileDialog save;
    // A native dialog would have no Qt button box to look into. AcceptSave is needed too, as the
    // dialog would otherwise offer Open in place of Save.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    if (auto* buttons = save.findChild<QDialogButtonBox*>()) {
        texts.save = Plain(buttons->button(QDialogButtonBox::Save)->text());
        texts.cancel = Plain(buttons->button(QDialogButtonBox::Cancel)->text());
    }
    return texts;
}

TEST(TranslationTest, QtsOwnButtonsReadInTheWindowsLanguage) {
    // Filled in separate blocks, so that the two translations are never installed together, and
    // compared once both have gone.
    QtTexts chinese;
    QtTexts english;
    {
        const Translation translation(Language::Chinese);
        chinese = ShownQtTexts();
    }
    {
        const Translation translation(Language::English);
        english = ShownQtTexts();
    }
    EXPECT_EQ(chinese.ok, "确定");
    EXPECT_EQ(chinese.yes, "是");
    EXPECT_EQ(chinese.no, "否");
    EXPECT_EQ(chinese.save, "保存");
    EXPECT_EQ(chinese.cancel, "取消");
    EXPECT_EQ(english.ok, "OK");
    EXPECT_EQ(english.yes, "Yes");
    EXPECT_EQ(english.save, "Save");
    EXPECT_EQ(english.cancel, "Cancel");
}

} // namespace
} // namespace veltrano::testing
