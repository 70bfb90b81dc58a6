/*
 * Builds and shows a window with the changes between two runs: a heading with the count and both
 * run times, a read-only table of RunDiffCells under RunDiffCaptions, and a Close button. show()
 * leaves the window non-modal, and WA_DeleteOnClose makes it delete itself once closed.
 */
#include "history/run_diff_view.h"

#include "history/history_store.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString RanAtText(const RunRecord &run) {
    // Shown in local time, to the minute.
    return run.ranAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
} // namespace

QDialog *ShowRunDiff(QWidget *parent, const RunRecord &earlier, const RunRecord &later,
                     const QList<ListingDiff> &diffs) {
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("RunDiffDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Compare runs"));
    auto *heading = new QLabel(dialog);
    heading->setObjectName(QStringLiteral("RunDiffLabel"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    // The count is of diff entries; one listing can give several.
    heading->setText(QString::number(diffs.size()) + QStringLiteral(" changes from the run of ") +
                     RanAtText(earlier) + QStringLiteral(" to the run of ") + RanAtText(later) +
                     u'.');
    const QStringList captions = RunDiffCaptions();
    const QList<QStringList> cells = RunDiffCells(diffs);
    // The table is sized to the cells before it is filled.
    auto *table = new QTableWidget(int(cells.size()), int(captions.size()), dialog);
    table->setObjectName(QStringLiteral("RunDiffTable"));
    table->setHorizontalHeaderLabels(captions);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Item texts are plain text: titles stay as eBay wrote them.
    for (int r = 0; r < cells.size(); ++r) {
        for (int c = 0; c < cells[r].size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(cells[r][c]));
    }
    table->resizeColumnsToContents();
    // Column 2 is "Item Title" in RunDiffCaptions; it takes the width left over.
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Sorting is turned on only after filling, since a sorting table would move rows while setItem
    // was still placing cells.
    table->setSortingEnabled(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close emits rejected; reject closes the dialog, which then deletes itself.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(heading);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    dialog->resize(720, 420);
    dialog->show();
    return dialog;
}
