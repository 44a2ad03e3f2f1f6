#pragma once

#include "features/ServiceTool.h"
#include "qt/CommandLine.h"
#include "qt/CurvesOpener.h"
#include "qt/FormView.h"
#include "qt/QtDialogs.h"
#include "qt/Settings.h"
#include "qt/Translation.h"
#include "serial/QtComm.h"
#include "serial/SystemPortList.h"

namespace veltrano {

class LanguageMenu;

// The id of the installed desktop entry and icon.
inline constexpr char kApplicationId[] = "com.veltrano.ServiceTool";

// The tool as it runs: the window's logic on the real serial port, the system's port list and
// real message boxes, shown in its widgets view, in the language chosen, starting from the
// setup remembered from the last run. Needs a QApplication.
class Application {
public:
    // The curves window is made by `makeCurves`, from its module where none is given.
    explicit Application(const StartOptions& options = {}, CurvesWindowMaker makeCurves = {});
    ~Application();

    // Shows the window. The port list, which asks the system, is filled right after the first
    // paint, and the window icon is looked up in the icon theme then, so the window is on the
    // screen without waiting for either.
    void Show();

    TForm1& Form() { return tool_.form; }
    ServiceTool& Tool() { return tool_; }
    FormView& View() { return view_; }
    CurvesOpener& Curves() { return curves_; }
    QtDialogs& Dialogs() { return dialogs_; }

    Language ShownLanguage() const { return translation_.Current(); }
    // Shows every window in the language at once, and remembers it.
    void ChooseLanguage(Language language);
    // Remembers the setup as it is now; done when the main window closes.
    void SaveSettings();

private:
    void ApplyRememberedSetup();

    // The remembered setup comes first: the language is needed before any widget is made.
    SettingsStore settings_;
    RememberedSetup remembered_;
    Translation translation_;
    QtComm comm_;
    SystemPortList ports_;
    QtDialogs dialogs_;
    ServiceTool tool_;
    FormView view_;
    CurvesOpener curves_;
    LanguageMenu* languageMenu_;
};

} // namespace veltrano
