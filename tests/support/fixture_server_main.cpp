// quillory-fixture-server --routes FILE [--log FILE]
// Serves the routes of FILE (format in fixture_server.h) as an HTTP proxy on
// 127.0.0.1, prints the port on the first line of stdout and runs until killed.
// With --log, every request it receives is appended to that file as one line,
// "METHOD ADDRESS" (the end-to-end test reads what the program asked for).

#include "support/fixture_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillory-fixture-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loopback HTTP proxy answering from a route file."));
    parser.addHelpOption();
    const QCommandLineOption routesOption(
        QStringLiteral("routes"), QStringLiteral("Route file to serve."), QStringLiteral("FILE"));
    parser.addOption(routesOption);
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("File that gets a line per request."),
                                       QStringLiteral("FILE"));
    parser.addOption(logOption);
    parser.process(app);
    if (!parser.isSet(routesOption)) {
        std::fprintf(stderr, "quillory-fixture-server: --routes FILE is required\n");
        return 2;
    }

    FixtureServer server;
    QString error;
    if (!server.loadRouteFile(parser.value(routesOption), &error)) {
        std::fprintf(stderr, "quillory-fixture-server: %s\n", qPrintable(error));
        return 1;
    }
    QFile log(parser.value(logOption));
    if (parser.isSet(logOption)) {
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            std::fprintf(stderr, "quillory-fixture-server: cannot write %s\n",
                         qPrintable(log.fileName()));
            return 1;
        }
        QObject::connect(&server, &FixtureServer::requestReceived,
                         [&log](const FixtureRequest &request) {
                             log.write(request.method + ' ' + request.address.toUtf8() + '\n');
                         });
    }
    if (!server.start()) {
        std::fprintf(stderr, "quillory-fixture-server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
