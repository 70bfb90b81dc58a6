// Writes generated result pages into a folder:
//   generate_listing_pages FOLDER [LISTINGS]
// gives current_LISTINGS.html and completed_LISTINGS.html (200 listings by default).
#include "base/save_file.h"
#include "listing_page_generator.h"

#include <QDir>
#include <QTextStream>

// Arguments are checked before anything is written. A missing folder argument, a folder that
// doesn't exist, or a count that isn't positive exits with 2; toInt gives 0 for non-numeric text.
int main(int argc, char **argv) {
    if (argc < 2) {
        QTextStream(stderr) << "usage: generate_listing_pages FOLDER [LISTINGS]\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int listings = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
    if (!folder.exists() || listings <= 0) {
        QTextStream(stderr) << "the folder must exist and LISTINGS be above 0\n";
        return 2;
    }
    // The current page is written first. The first write error is printed with its path and ends
    // the run with 1, so a failed current page leaves the completed one unwritten.
    for (const auto &[layout, name] : {std::pair{ListingLayout::Current, "current"},
                                       std::pair{ListingLayout::Completed, "completed"}}) {
        const QString path = folder.filePath(QStringLiteral("%1_%2.html").arg(name).arg(listings));
        const QString error = WriteFileWhole(path, GenerateListingPage(layout, listings).toUtf8());
        if (!error.isEmpty()) {
            QTextStream(stderr) << path << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}
