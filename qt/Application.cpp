#include "qt/Application.h"

#include "qt/EventHook.h"
#include "qt/LanguageMenu.h"
#include "qt/LogView.h"
#include "qt/QtText.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

namespace veltrano {

namespace {

// The decoders write decimal numbers with the user's separator; it is a single character
// in every locale the tool is used in.
char LocaleDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        return static_cast<char>(point.at(0).unicode());
    return '.';
}

// What the last run left, or nothing after --reset-settings; a language on the command line
// is this run's and the next's.
RememberedSetup StartingSetup(SettingsStore& settings, const StartOptions& options) {
    RememberedSetup setup;
    if (options.resetSettings)
        settings.Forget();
    else
        setup = settings.Load();
    if (options.language) {
        setup.language = *options.language;
        settings.SaveLanguage(setup.language);
    }
    return setup;
}

} // namespace

Application::Application(const StartOptions& options, CurvesWindowMaker makeCurves)
    : settings_(options.settingsFile.value_or(QString())),
      remembered_(StartingSetup(settings_, options)), translation_(remembered_.language),
      tool_(comm_, dialogs_, ports_), view_(tool_.form),
      curves_(view_, tool_.liveCurves, tool_.form,
              makeCurves ? std::move(makeCurves)
                         : CurvesWindowFromModule([this](const QString& failure) {
                               QMessageBox::warning(&view_, ShownText("提示"),
                                                    QCoreApplication::translate(
                                                        "Application", "实时曲线窗口未能打开：%1")
                                                        .arg(failure));
                           })),
      languageMenu_(new LanguageMenu([this] { return translation_.Current(); },
                                     [this](Language language) { ChooseLanguage(language); },
                                     &view_)) {
    tool_.form.DecimalSeparator = LocaleDecimalSeparator();
    dialogs_.SetOwner(&view_);
    curves_.SetFileFolder(dialogs_.Folder());
    languageMenu_->AddTo(*view_.ClientArea());
    languageMenu_->AddTo(*view_.statusBar());
    ApplyRememberedSetup();
    // A close of the main window may be refused; what it leaves is remembered either way.
    EventHook::Install(&view_, QEvent::Close, [this](QEvent*) { SaveSettings(); });
}

Application::~Application() = default;

// Initial values only: from here on the window goes its own way.
void Application::ApplyRememberedSetup() {
    TForm1& form = tool_.form;
    if (remembered_.rate)
        form.cbb_Baud.SetText(ToStdString(*remembered_.rate));
    if (remembered_.address)
        form.Edit3.SetText(ToStdString(*remembered_.address));
    if (remembered_.mainWindow)
        view_.RestorePlaceAndSize(*remembered_.mainWindow);
    if (auto* log = view_.findChild<LogView*>(QString::fromLatin1("Memo_MSG")))
        log->SetTimesShown(remembered_.logTimesShown);
    if (remembered_.fileFolder)
        dialogs_.Folder().Restore(*remembered_.fileFolder);
    curves_.SetInitialSetup(
        {.placeAndSize = remembered_.curvesWindow, .span = remembered_.curvesSpan});
}

void Application::Show() {
    // Right after the window has painted itself for the first time. The icon theme is searched
    // through every folder of every theme, which takes longer than building the window (the
    // icon is installed with the package; window managers that show it take it when it
    // comes). The port last chosen is selected again where the system still has it; it is not
    // opened.
    EventHook::InstallOnce(view_.ClientArea(), QEvent::Paint, [this](QEvent*) {
        QTimer::singleShot(0, &view_, [this] {
            QApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kApplicationId)));
            TForm1& form = tool_.form;
            form.RunEvent([&form] { form.FormCreate(); });
            const auto& ports = form.cbb_Com.Items();
            if (remembered_.port && std::find(ports.begin(), ports.end(),
                                              ToStdString(*remembered_.port)) != ports.end())
                form.cbb_Com.SetText(ToStdString(*remembered_.port));
        });
    });
    view_.show();
}

void Application::ChooseLanguage(Language language) {
    translation_.Use(language);
    settings_.SaveLanguage(translation_.Current());
}

void Application::SaveSettings() {
    const TForm1& form = tool_.form;
    const auto text = [](const std::string& value) -> std::optional<QString> {
        if (value.empty())
            return std::nullopt;
        return ToQString(value);
    };
    RememberedSetup setup;
    setup.language = translation_.Current();
    setup.port = text(form.cbb_Com.Text());
    setup.rate = text(form.cbb_Baud.Text());
    setup.address = text(form.Edit3.Text());
    setup.mainWindow = view_.PlaceAndSize();
    const CurvesOpener::Setup curves = curves_.CurrentSetup();
    setup.curvesWindow = curves.placeAndSize;
    setup.curvesSpan = curves.span;
    if (const auto* log = view_.findChild<LogView*>(QString::fromLatin1("Memo_MSG")))
        setup.logTimesShown = log->TimesShown();
    setup.fileFolder = dialogs_.Folder().Path();
    settings_.Save(setup);
}

} // namespace veltrano
