#include "web/sealed_text_view.h"

#include <QImage>
#include <QUrl>

QVariant SealedTextDocument::loadResource(int, const QUrl &) {
    // An image, not an empty answer: a document whose image request comes back
    // empty opens the named file itself. As a style sheet it is ignored.
    static const QImage pixel = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    return pixel;
}

QString PlainToolTip(const QString &plain) {
    return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpaceNoWrap)
                                      : plain;
}

QString ChartText(const QString &plain) {
    return plain.toHtmlEscaped();
}
