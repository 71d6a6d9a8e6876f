// tilemint-convert: converts sprites and images from the command line, without a display.
#include "cli/convert.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return tilemint::cli::kFailed;
    return tilemint::cli::runConvert(QCoreApplication::arguments().mid(1),
                                     tilemint::cli::defaultPaletteLocations(), out, err);
}
