/*
 * Turns the argument list into start options or an exit code, without ending the process itself.
 * Parsing errors are settled first, then help, version, stray arguments and the language, and the
 * first that applies returns at once. The options count only while exitCode is empty.
 */
#include "qt/CommandLine.h"

#include "shell/FormDesign.h"

#include <QCommandLineParser>

#include <cstdio>

namespace veltrano {

CommandLine ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Service tool for the Veltrano elevator sensor (Modbus-RTU)."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("The language of the window, zh (Chinese) or en (English); remembered."),
        QStringLiteral("zh|en"));
    const QCommandLineOption reset(
        QStringLiteral("reset-settings"),
        QStringLiteral("Forget the remembered setup (port, rate, address, windows, language) "
                       "and start as designed."));
    parser.addOption(language);
    parser.addOption(reset);

    CommandLine command;
    // Returns a copy of command with exit code 2, so a caller can return the result directly.
    const auto usageError = [&parser, &command](const QString& what) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(what), qPrintable(parser.helpText()));
        command.exitCode = 2;
        return command;
    };
    // parse() only reports errors, whereas process() would exit the program itself. An unknown
    // option fails here even beside --help, giving 2 rather than 0.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        command.exitCode = 0;
        return command;
    }
    if (parser.isSet(version)) {
        const auto& title = MainWindowDesign().title;
        // The precision bounds the output by length, so the title needs no terminating null.
        std::printf("%.*s\n", static_cast<int>(title.size()), title.data());
        command.exitCode = 0;
        return command;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unexpected argument: %1")
                              .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(language)) {
        // An unknown code such as "fr" leaves this empty, which ends in exit code 2.
        command.options.language = LanguageFromCode(parser.value(language));
        if (!command.options.language)
            return usageError(QStringLiteral("--language takes zh or en, not \"%1\"")
                                  .arg(parser.value(language)));
    }
    command.options.resetSettings = parser.isSet(reset);
    return command;
}

} // namespace veltrano
