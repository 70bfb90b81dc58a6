#include "app/main_form.h"
#include "base/message_box_dialogs.h"

#include <QApplication>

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
    TMainForm mainForm(values, dialogs, options);
    mainForm.show();
    return app.exec();
}
