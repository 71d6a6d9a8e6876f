#pragma once

// Small file helpers shared by the tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace tilemint::testing {

inline QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing: ") + path.toUtf8() + ">";
    return f.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Writes a file (creating its folder); a test that cannot set up its files stops.
inline void writeBytes(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).path());
    if (!writeFile(path, data))
        qFatal("cannot write %s", qPrintable(path));
}

// A file of the tests' data folder, e.g. testData("palette/default.ini").
inline QByteArray testData(const QString &relative) {
    QFile f(QStringLiteral(TILEMINT_TEST_DATA "/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(relative));
    return f.readAll();
}

// Lines joined with CR LF after each, as the program writes them.
inline QByteArray crlf(const QStringList &lines) {
    QByteArray out;
    for (const QString &line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// The default palette: 15 pairs of name and value.
inline QByteArray defaultPalette() {
    return crlf({"Black",      "0x00", "Blue",          "0x69", "Green",        "0x70",
                 "Cyan",       "0x0F", "Red",           "0x27", "Magenta",      "0x0F",
                 "Yellow",     "0x0F", "White",         "0x0F", "Gray",         "0x0F",
                 "Light Blue", "0x0F", "Light Green",   "0x0F", "Light Cyan",   "0x0F",
                 "Light Red",  "0x0F", "Light Magenta", "0x0F", "Light Yellow", "0x0F"});
}

// A palette of n pairs whose value for colour index i is valueOf(i).
template <typename F> QByteArray palette(int pairs, F valueOf) {
    QStringList lines;
    for (int i = 0; i < pairs; ++i)
        lines << QStringLiteral("Colour %1").arg(i) << valueOf(i);
    return crlf(lines);
}

} // namespace tilemint::testing
