/*
 * Dispatches quillory-cli: RunCli catches standard exceptions around RunCommand. RunCommand looks
 * up arguments[1] in the CliCommands table and hands that command the whole argument list;
 * otherwise it handles help, version and unknown input itself. A command calls ReadCommandLine
 * first: it adds --help, parses with the program named quillory-cli and checks the count of
 * positional arguments. It returns -1 only when the command should go on. The other helpers map
 * outcomes to exit codes, write messages to standard output or standard error, and read the
 * window's program values and settings.
 */
#include "cli/cli_commands.h"

#include "base/ini_file.h"
#include "base/shared_values.h"
#include "cli/console_dialogs.h"
#include "cli/row_printing.h"
#include "search/result_totals.h"
#include "tables/grid.h"
#include "web/ordered_pages.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace {
// The name column is as wide as the longest name plus two spaces. With "parse" and "history",
// width is 7 and "parse" is padded to nine characters.
QString UsageText() {
    qsizetype width = 0;
    for (const CliCommand &command : CliCommands())
        width = qMax(width, qsizetype(qstrlen(command.name)));
    QString text = QStringLiteral("Usage: quillory-cli COMMAND [options]\n\nCommands:\n");
    for (const CliCommand &command : CliCommands()) {
        text += QStringLiteral("  ") + QString::fromLatin1(command.name).leftJustified(width + 2) +
                QString::fromUtf8(command.summary) + u'\n';
    }
    return text + QStringLiteral("\nRun quillory-cli COMMAND --help for the options of a "
                                 "command.\n");
}

const QString ProgramName = QStringLiteral("quillory-cli");

// Qt's help text, its usage line naming the program as ProgramName rather
// than the path it was started from.
QString HelpText(const QCommandLineParser &parser) {
    // Only the first line, the usage line, is searched for the path the program was started from,
    // and only its first occurrence is replaced.
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(u'\n');
    const QString started = QCoreApplication::arguments().value(0);
    if (!started.isEmpty() && lineEnd > 0) {
        const qsizetype at = text.first(lineEnd).indexOf(started);
        if (at >= 0)
            text.replace(at, started.size(), ProgramName);
    }
    return text;
}

// The words of the usage line after "[options]": the command and its
// positional arguments ("parse", "FILE").
QStringList UsageWords(const QString &helpText) {
    // 9 is the length of "[options]". "Usage: quillory-cli [options] hits TABLE" gives "hits" and
    // "TABLE".
    const QString usage = helpText.section(u'\n', 0, 0);
    const qsizetype options = usage.indexOf(QLatin1String("[options]"));
    if (options < 0)
        return {};
    return usage.mid(options + 9).split(u' ', Qt::SkipEmptyParts);
}

void WriteToStandardOutput(const QString &text) {
    // The text is encoded for the local terminal and flushed at once.
    std::fputs(TerminalText(text).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Table entries are matched before help and version, so a command's name always wins. A missing
// argument gives an empty command.
int RunCommand(const QStringList &arguments) {
    const QString command = arguments.value(1);
    for (const CliCommand &entry : CliCommands()) {
        if (command == QLatin1String(entry.name))
            return entry.run(arguments);
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        WriteToStandardOutput(UsageText());
        return ExitSuccess;
    }
    if (command == QLatin1String("--version")) {
        WriteToStandardOutput(QStringLiteral("quillory-cli ") + BuildVersion() + u'\n');
        return ExitSuccess;
    }
    // Each refusal is followed by the usage text and gives ExitBadInput.
    if (command.isEmpty())
        WriteToStandardError(QStringLiteral("No command given.\n") + UsageText());
    else if (command.startsWith(u'-'))
        WriteToStandardError(QStringLiteral("Unknown option: ") + command + u'\n' + UsageText());
    else
        WriteToStandardError(QStringLiteral("Unknown command: ") + command + u'\n' + UsageText());
    return ExitBadInput;
}
} // namespace

// The values are those of a program named quillory in this program's folder.
SharedValues WindowValues() {
    return SharedValues::forExecutable(QCoreApplication::applicationDirPath() +
                                       QStringLiteral("/quillory"));
}

// With the key or the file missing, the default count is read as its text form and passed through
// DownloadsInFlightValue.
int DownloadsInFlightSetting(const SharedValues &values) {
    IniFile ini;
    ini.load(values.SettingsFile);
    return DownloadsInFlightValue(ini.readString(QStringLiteral("SETTINGS"),
                                                 QStringLiteral("ToolDownloads"),
                                                 QString::number(DefaultDownloadsInFlight)));
}

int RunCli(const QStringList &arguments) {
    try {
        return RunCommand(arguments);
    } catch (const std::exception &error) {
        // The window shows such errors in a box and goes on; a script gets them here.
        return ReportFailure(QString::fromLocal8Bit(error.what()));
    }
}

void AddCommandArgument(QCommandLineParser &parser, const QString &command) {
    // The command is also its own syntax in the usage line, which lets UsageWords name it.
    parser.addPositionalArgument(command, QStringLiteral("The command."), command);
}

int ReadCommandLine(QCommandLineParser &parser, const QStringList &arguments, int positionalCount) {
    // Our own help option: Qt's adds --help-all with Qt's options, which mean
    // nothing to a script.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on the command's options."));
    parser.addOption(help);
    const QString hint = QStringLiteral("Run quillory-cli ") + arguments.value(1) +
                         QStringLiteral(" --help for its options.");
    // The program by its name, wherever it was started from.
    QStringList named = arguments;
    if (!named.isEmpty())
        named[0] = ProgramName;
    // The parse error comes with the hint to run the command's --help.
    if (!parser.parse(named))
        return RefuseInput(parser.errorText() + u'\n' + hint);
    const QString helpText = HelpText(parser);
    if (parser.isSet(help)) {
        WriteToStandardOutput(helpText);
        return ExitSuccess;
    }
    const QStringList positional = parser.positionalArguments();
    // With positionalCount 2, "hits a.csv b.csv" is refused as "Unexpected argument: b.csv".
    if (positional.size() > positionalCount)
        return RefuseInput(QStringLiteral("Unexpected argument: ") +
                           positional.value(positionalCount) + u'\n' + hint);
    if (positional.size() < positionalCount) {
        // The missing argument's name is the usage word at the same index. With only "hits" given,
        // index 1 gives "TABLE".
        const QString name = UsageWords(helpText).value(positional.size());
        return RefuseInput(QStringLiteral("Missing argument") +
                           (name.isEmpty() ? QString() : QStringLiteral(": ") + name) +
                           QStringLiteral(".\n") + hint);
    }
    // -1 cannot be mistaken for an exit code, since those run from 0 to 2.
    return -1;
}

int ExitCodeFor(SearchOutcome outcome) {
    switch (outcome) {
    case SearchOutcome::Done:
    case SearchOutcome::NoItems:
        return ExitSuccess;
    case SearchOutcome::BadInput:
    case SearchOutcome::CategoryNotFound:
    case SearchOutcome::TopLevelCategory:
        return ExitBadInput;
    case SearchOutcome::SignInNeeded:
    case SearchOutcome::BotCheck:
    case SearchOutcome::ConnectionFailed:
    case SearchOutcome::HttpError:
    case SearchOutcome::Aborted:
    case SearchOutcome::PageUnreadable:
        return ExitFailure;
    }
    // Reached only by a value outside the listed enumerators.
    return ExitFailure;
}

int RefuseInput(const QString &message) {
    WriteToStandardError(message);
    return ExitBadInput;
}

int ReportFailure(const QString &message) {
    WriteToStandardError(message);
    return ExitFailure;
}

QString SoldOnlyError(bool soldOnly, bool completed) {
    if (soldOnly && !completed)
        return QStringLiteral("--sold-only applies to completed listings: add --completed.");
    return QString();
}

// The no-items message is written only when the table has no data and the caller has not shown it
// already.
int FinishWithTable(const Grid &table, bool noItemsMessageShown) {
    if (!PrintTable(table))
        return ReportFailure(QStringLiteral("The rows could not be written to standard output."));
    if (!table.hasData() && !noItemsMessageShown)
        WriteToStandardError(NoItemsFoundText);
    return ExitSuccess;
}
