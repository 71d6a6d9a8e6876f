#include "cli/standardstreams.h"
#include "shell/mainwindow.h"
#include "shell/programicon.h"
#include "shell/qtplatform.h"
#include "tilemint_version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>
#include <QTimer>

namespace {

void describe(QCommandLineParser &parser) {
    parser.setApplicationDescription(
        QStringLiteral("Paint small sprites and save them as C or assembler data."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A sprite file to open (.spr)."),
                                 QStringLiteral("[FILE]"));
}

// Qt's own options, which QApplication takes out of the command line: those followed by
// a value, and those that stand alone. Each is taken with one dash or two, and -style
// and -stylesheet as "-style=fusion" too.
const char *const kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "icon",   "name",
    "visual"};
const char *const kQtOptionsAlone[] = {"reverse", "widgetcount", "testability",
                                       "sync",    "nograb",      "dograb"};

// How many arguments from argv[i] on are one of Qt's options (0: none of them).
int qtOption(int i, int argc, char *argv[]) {
    QByteArray a(argv[i]);
    if (a.startsWith("--"))
        a.remove(0, 1);
    if (!a.startsWith('-') || a.size() < 2)
        return 0;
    a.remove(0, 1);
    if (a.startsWith("qmljsdebugger="))
        return 1;
    for (const char *name : kQtOptionsAlone) {
        if (a == name)
            return 1;
    }
    for (const char *name : kQtOptionsWithValue) {
        if (a == name)
            return i + 1 < argc ? 2 : 1;
        if ((a.startsWith("style=") || a.startsWith("stylesheet=")) &&
            a.startsWith(QByteArray(name) + '='))
            return 1;
    }
    return 0;
}

// The command line as the program reads it: the FILE to open, or --help, --version or a
// usage error, all decided before the application (and with it the display) is made.
struct Command {
    enum Kind { Open, Help, Version, Usage };
    Kind kind = Open;
    QStringList files;
    QString error;
};

Command readCommand(int argc, char *argv[]) {
    Command command;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (optionsEnded || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
            command.files << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            command.kind = Command::Help;
            return command;
        }
        if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
            command.kind = Command::Version;
            return command;
        }
        if (const int taken = qtOption(i, argc, argv)) {
            i += taken - 1;
            continue;
        }
        command.kind = Command::Usage;
        command.error = QStringLiteral("unknown option %1").arg(a);
        return command;
    }
    if (command.files.size() > 1) {
        command.kind = Command::Usage;
        command.error = QStringLiteral("give at most one FILE");
    }
    return command;
}

QByteArray helpText() {
    QCommandLineParser parser;
    describe(parser);
    // The options readCommand takes (Qt's own --help-all would need the application).
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays help on commandline options.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                        QStringLiteral("Displays version information.")));
    return parser.helpText()
        .replace(QStringLiteral("<executable_name>"), QStringLiteral("tilemint"))
        .toLocal8Bit();
}

} // namespace

int main(int argc, char *argv[]) {
    tilemint::cli::holdStandardStreams();
    const Command command = readCommand(argc, argv);
    switch (command.kind) {
    case Command::Help:
        return tilemint::cli::writeStandardOutput("tilemint", helpText()) ? 0 : 1;
    case Command::Version:
        return tilemint::cli::writeStandardOutput("tilemint", "tilemint " TILEMINT_VERSION "\n")
                   ? 0
                   : 1;
    case Command::Usage:
        tilemint::cli::writeAll(STDERR_FILENO, "tilemint: " + command.error.toLocal8Bit() + '\n');
        return 2;
    case Command::Open:
        break;
    }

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
    QApplication::setWindowIcon(tilemint::programIcon());

    // QApplication has taken Qt's options out of argv as readCommand passed over them.
    const QStringList &files = command.files;

    tilemint::QtPlatform platform;
    tilemint::MainWindow form(platform);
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
