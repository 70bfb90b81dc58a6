#include "base/dialogs.h"

#include <QStringList>

QString JoinLines(const QStringList &lines) {
    return lines.join(QStringLiteral("\r\n"));
}

QString DiscardDataQuestion() {
    return JoinLines({QStringLiteral("All data will be deleted. Click 'Yes' to continue, or"),
                      QStringLiteral("click 'No' and use the Save button to save the data.")});
}
