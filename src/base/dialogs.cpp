/*
 * Builds the message texts shared by the dialogs, joining lines with CR LF. For example,
 * DiscardDataQuestion("Hot Items") begins "The rows in the Hot Items table will be removed."
 */
#include "base/dialogs.h"

#include <QStringList>

QString JoinLines(const QStringList &lines) {
    return lines.join(QStringLiteral("\r\n"));
}

QString DiscardDataQuestion(const QString &table) {
    const QString rows =
        table.isEmpty() ? QStringLiteral("The rows in this table")
                        : QStringLiteral("The rows in the ") + table + QStringLiteral(" table");
    return JoinLines(
        {rows + QStringLiteral(" will be removed."),
         QStringLiteral("Saved files and the Tools pages' research data stay as they are."),
         QStringLiteral("Click 'Yes' to continue, or 'No' to keep the rows and save them first.")});
}
