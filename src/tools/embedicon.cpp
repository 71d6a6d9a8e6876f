// Build step: turns the program's icon (a PNG) into a C++ header of its pixels, so the
// editor sets its window icon without decoding an image while it starts.
//
//   tilemint_embedicon ICON.png OUT.h
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tilemint_embedicon ICON.png OUT.h\n");
        return 2;
    }
    const QImage icon = QImage(QFile::decodeName(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) {
        std::fprintf(stderr, "tilemint_embedicon: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray out = "// Made by tilemint_embedicon from the program's icon; do not edit.\n"
                     "#pragma once\n\n"
                     "namespace tilemint {\n";
    out += "constexpr int kWindowIconWidth = " + QByteArray::number(icon.width()) + ";\n";
    out += "constexpr int kWindowIconHeight = " + QByteArray::number(icon.height()) + ";\n";
    out += "// Unpremultiplied ARGB, row by row from the top.\n"
           "alignas(4) constexpr unsigned int kWindowIconPixels[] = {";
    for (int y = 0; y < icon.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(icon.constScanLine(y));
        out += "\n   ";
        for (int x = 0; x < icon.width(); ++x)
            out += " 0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
    }
    out += "\n};\n} // namespace tilemint\n";
    QSaveFile file(QFile::decodeName(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "tilemint_embedicon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
