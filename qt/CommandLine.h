#pragma once

#include "qt/Translation.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace veltrano {

// How the tool is to start, from its command line.
struct StartOptions {
    // --language zh|en: the language of this run, remembered for the next.
    std::optional<Language> language;
    // --reset-settings: the remembered setup is forgotten first.
    bool resetSettings = false;
    // A settings file of its own instead of the platform's place (the tests').
    std::optional<QString> settingsFile;
};

struct CommandLine {
    StartOptions options;
    // Set when the tool is not to start: after --help or --version (0), or a usage error (2),
    // which has been told on standard error.
    std::optional<int> exitCode;
};

// Reads the arguments Qt left (QCoreApplication::arguments()).
CommandLine ReadCommandLine(const QStringList& arguments);

} // namespace veltrano
