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
        {rows + QStringLiteral(" will be removed from the window."),
         QStringLiteral("Files you saved and the research data of the Tools pages stay as they "
                        "are."),
         QStringLiteral("Click 'Yes' to continue, or click 'No' and use the Save button to keep "
                        "the rows.")});
}
