#pragma once

#include <QString>
#include <QStringList>

// What a run of quillory-cli gave: its exit code (-1 when it crashed or did
// not end in time) and what it wrote to standard output and error.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;

    // The lines of standard output, empty ones left out.
    QStringList lines() const;
    // One column of the printed table, the header line left out.
    QStringList column(int col) const;
};

// The quillory-cli this build made.
QString BuiltCliPath();

// Runs quillory-cli as a process of its own in this process's environment,
// with every address going through `proxy` (no_proxy cleared) and LC_ALL
// en_US.UTF-8. Meanwhile events are handled, so a fixture server of this
// thread answers; a run that has not ended after two minutes is killed.
class CliRunner {
public:
    QString program = BuiltCliPath();
    QString proxy;
    QString dataHome; // XDG_DATA_HOME, left as it is when empty
    QString timeZone; // TZ, left as it is when empty

    CliResult run(const QStringList &arguments) const;
};
