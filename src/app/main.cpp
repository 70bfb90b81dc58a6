#include "app/main_form.h"
#include "app/session_end_signals.h"
#include "base/message_box_dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace {

// For the start-up benchmark (bench/start_up.sh): with QUILLORY_REPORT_FIRST_PAINT
// set, the moment the main window has first painted goes to standard error as
// "first paint <milliseconds since the epoch>".
class FirstPaintReporter : public QObject {
public:
    explicit FirstPaintReporter(QWidget *window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window_) {
            qApp->removeEventFilter(this);
            // After this paint is done and on screen.
            QTimer::singleShot(0, [] {
                std::fprintf(stderr, "first paint %lld\n",
                             static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stderr);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *window_;
};

} // namespace

int main(int argc, char *argv[]) {
    // Qt WebEngine shares the OpenGL contexts of the application's windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillory");
    // No display name: the platform would append it to every window and
    // message-box title, which name the program already.
    MessageBoxDialogs dialogs;
    const SharedValues values =
        SharedValues::forExecutable(QCoreApplication::applicationFilePath());
    TMainForm::Options options;
    options.cookieFile = values.CookieFile;
    options.demo = qEnvironmentVariableIsSet("QUILLORY_DEMO");
    // Qt keeps the file dialogs' state (last folder, recent places) in
    // QtProject.conf of the user's config folder: the demo's stays beside
    // its own settings, apart from a real run's.
    if (options.demo) {
        const QString demoConfig = QFileInfo(values.SettingsFile).absolutePath();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, demoConfig);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, demoConfig);
    }
    TMainForm mainForm(values, dialogs, options);
    // A logout or shutdown ends the program as Exit does: settings written.
    SessionEndSignals sessionEnd;
    QObject::connect(&sessionEnd, &SessionEndSignals::received, &mainForm, &TMainForm::endSession);
    if (qEnvironmentVariableIsSet("QUILLORY_REPORT_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintReporter(&mainForm));
    mainForm.show();
    return app.exec();
}
