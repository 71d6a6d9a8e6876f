#include "shell/form1.h"
#include "shell/qtplatform.h"
#include "tilemint_version.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tilemint"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TILEMINT_VERSION));
    // Ties the windows to the installed launcher, and gives every window (the colour
    // picker too) the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("internal.tilemint.Tilemint"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tilemint.png")));

    tilemint::QtPlatform platform;
    tilemint::Form1 form(platform);
    platform.setParentWindow(&form);
    form.show();
    return app.exec();
}
