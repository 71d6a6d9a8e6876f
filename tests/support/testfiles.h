#pragma once

// Small file helpers shared by the sprite file tests.

#include <QByteArray>
#include <QFile>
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
