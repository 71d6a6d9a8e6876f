// tilemint-convert: converts sprites and images from the command line, without a display.
#include "cli/convert.h"
#include "cli/standardstreams.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Standard error holds the converter's own lines only: one per refused input, the notes
// and the usage errors. Qt's warnings (libpng's, a device's) are dropped; a fatal one is
// said, in the converter's form, before Qt ends the program.
void ownLinesOnly(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg)
        tilemint::cli::writeAll(STDERR_FILENO, "tilemint-convert: " + message.toLocal8Bit() + '\n');
}

} // namespace

int main(int argc, char *argv[]) {
    tilemint::cli::holdStandardStreams();
    qInstallMessageHandler(ownLinesOnly);
    QCoreApplication app(argc, argv);
    QFile out;
    QFile err;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return tilemint::cli::kFailed;
    int status = tilemint::cli::runConvert(QCoreApplication::arguments().mid(1),
                                           tilemint::cli::defaultPaletteLocations(), out, err);
    // A write that failed has been reported; else the close may still tell of one.
    if (out.error() == QFileDevice::NoError) {
        if (const int error = tilemint::cli::closeStandardOutput()) {
            err.write(tilemint::cli::writeErrorLine("tilemint-convert", error));
            status = tilemint::cli::kFailed;
        }
    }
    return status;
}
