#include "web/web_address.h"

bool IsWebAddress(const QUrl &url) {
    // QUrl keeps the scheme in lower case, whatever the address's spelling.
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
