#include "shell/form1.h"
#include "shell/qtplatform.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tilemint"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.3.5"));

    tilemint::QtPlatform platform;
    tilemint::Form1 form(platform);
    platform.setParentWindow(&form);
    form.show();
    return app.exec();
}
