/*
 * Recognizes PostgreSQL history addresses and splits them into user, host, port, database and SSL
 * mode, refusing anything outside that form with a message for the user. IsPostgresAddress decides
 * which locations count as addresses. ParsePostgresAddress validates them and fills a
 * PostgresAddress. ServerName renders one back without password or sslmode.
 */
#include "history/history_store_address.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace {
// The accepted sslmode values, built once on first use.
const QStringList &SslModes() {
    static const QStringList modes = {"disable", "allow",     "prefer",
                                      "require", "verify-ca", "verify-full"};
    return modes;
}

// Sets the message when a target is given and returns an empty result, so each refusal is a single
// return.
std::optional<PostgresAddress> Refuse(QString *error, const QString &text) {
    if (error)
        *error = text;
    return std::nullopt;
}
} // namespace

namespace {
bool HasPostgresScheme(const QString &location) {
    const QString text = location.trimmed();
    return text.startsWith(u"postgresql://", Qt::CaseInsensitive) ||
           text.startsWith(u"postgres://", Qt::CaseInsensitive);
}
} // namespace

// Any location containing "://" counts as an address, so a non-PostgreSQL scheme is then refused
// by ParsePostgresAddress rather than taken as a file path.
bool IsPostgresAddress(const QString &location) {
    return location.contains(u"://");
}

std::optional<PostgresAddress> ParsePostgresAddress(const QString &location, QString *error) {
    // StrictMode makes the URL invalid when it holds bad characters, instead of correcting them.
    const QUrl url(location.trimmed(), QUrl::StrictMode);
    if (!HasPostgresScheme(location) || !url.isValid() || url.host().isEmpty())
        return Refuse(error, QStringLiteral("The history database address is not of the form "
                                            "postgresql://user@host:port/dbname?sslmode=..."));
    // Any password in the URL is refused outright, so a parsed address never carries one.
    if (!url.password().isEmpty())
        return Refuse(error,
                      QStringLiteral("The history database address holds a password. Leave it "
                                     "out: PostgreSQL's password file (~/.pgpass) or the "
                                     "PGPASSWORD variable gives it, as for PostgreSQL's tools."));
    PostgresAddress address;
    address.user = url.userName();
    address.host = url.host();
    // When no port is given, 5432, PostgreSQL's standard port, is used.
    address.port = url.port(5432);
    // The leading slash is dropped; a further slash, as in /db/x, is refused just below.
    address.database = url.path().mid(1);
    if (address.user.isEmpty() || address.database.isEmpty() || address.database.contains(u'/'))
        return Refuse(error, QStringLiteral("The history database address needs a user and a "
                                            "database: postgresql://user@host:port/dbname"));
    const QUrlQuery query(url);
    // Only sslmode is allowed; when it repeats, each value is checked and the last one wins.
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name != QLatin1String("sslmode"))
            return Refuse(error, QStringLiteral("The history database address takes only the "
                                                "sslmode parameter, not \"") +
                                     name + QStringLiteral("\"."));
        if (!SslModes().contains(value))
            return Refuse(error, QStringLiteral("sslmode must be one of: ") +
                                     SslModes().join(QStringLiteral(", ")) + u'.');
        address.sslMode = value;
    }
    return address;
}

// Renders as user@host:port/database, e.g. reader@localhost:5432/history.
QString ServerName(const PostgresAddress &address) {
    return address.user + u'@' + address.host + u':' + QString::number(address.port) + u'/' +
           address.database;
}
