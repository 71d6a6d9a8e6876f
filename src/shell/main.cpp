#include "shell/form1.h"
#include "shell/qtplatform.h"
#include "tilemint_version.h"
#include "windowicon.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

void describe(QCommandLineParser &parser) {
    parser.setApplicationDescription(
        QStringLiteral("Paint small sprites and save them as C or assembler data."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A sprite file to open (.spr)."),
                                 QStringLiteral("[FILE]"));
}

// --help and --version are answered before the application is made, so they need no
// display.
bool answersAlone(int argc, char *argv[], int &status) {
    QStringList arguments;
    bool asked = false;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (i > 0 && (a == QLatin1String("-h") || a == QLatin1String("--help") ||
                      a == QLatin1String("-v") || a == QLatin1String("--version")))
            asked = true;
        arguments << a;
    }
    if (!asked)
        return false;
    QCommandLineParser parser;
    describe(parser);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(arguments);
    const QByteArray text =
        parser.isSet(version)
            ? QByteArray("tilemint " TILEMINT_VERSION "\n")
            : parser.helpText()
                  .replace(QStringLiteral("<executable_name>"), QStringLiteral("tilemint"))
                  .toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    status = 0;
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    int status = 0;
    if (answersAlone(argc, argv, status))
        return status;

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tilemint"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TILEMINT_VERSION));
    // Ties the windows to the installed launcher, and gives every window (the colour
    // picker too) the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("internal.tilemint.Tilemint"));
    // The program's texts are English words and hex numbers: nothing there needs a text
    // shaper, and laying them out without one makes every label, menu and title cheaper
    // to measure and draw (a script that does need shaping still gets it).
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(font);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(
        QImage(reinterpret_cast<const uchar *>(tilemint::kWindowIconPixels),
               tilemint::kWindowIconWidth, tilemint::kWindowIconHeight, QImage::Format_ARGB32))));

    // Only a command line with arguments of its own needs the parser (QApplication has
    // taken Qt's options out of argc and argv; --help and --version were answered above).
    QStringList files;
    if (argc > 1) {
        QCommandLineParser parser;
        describe(parser);
        parser.addHelpOption();
        parser.addVersionOption();
        parser.process(app);
        files = parser.positionalArguments();
        if (files.size() > 1) {
            std::fputs("tilemint: give at most one FILE\n", stderr);
            return 2;
        }
    }

    tilemint::QtPlatform platform;
    tilemint::Form1 form(platform);
    platform.setParentWindow(&form);
    form.show();
    // The file opens once the window is up, so a refused file's message stands over the
    // empty editor.
    if (!files.isEmpty()) {
        const QString file = QFileInfo(files.constFirst()).absoluteFilePath();
        QTimer::singleShot(0, &form, [&form, file] { form.openFile(file, true); });
    }
    return app.exec();
}
