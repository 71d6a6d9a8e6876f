#pragma once

// Sprites written as text for the tests: one string per row of the active area, "." a
// blank cell in the background colour, a hex digit a painted cell of that colour index.

#include "canvas/sprite.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

namespace tilemint {

namespace testing {

inline Sprite spriteOf(const QStringList &rows, int background = kWhite,
                       OutputMode mode = OutputMode::X86) {
    Sprite s = emptySprite();
    s.background = background;
    s.mode = mode;
    s = resizedSprite(clearedSprite(s), rows.isEmpty() ? 1 : int(rows.first().size()),
                      int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QChar ch = rows[r][c];
            if (ch != QLatin1Char('.'))
                s.at(r, c) = CellState{quint8(kSolid), quint8(QString(ch).toInt(nullptr, 16))};
        }
    }
    return s;
}

// The active area in the same notation; a blank cell not in the background colour shows
// as "b", a painted cell of another fill style as "s".
inline QStringList rowsOf(const Sprite &s) {
    QStringList rows;
    for (int r = 0; r < s.height; ++r) {
        QString row;
        for (int c = 0; c < s.width; ++c) {
            const CellState cell = s.at(r, c);
            if (!cell.painted())
                row += cell.color == s.background ? QLatin1Char('.') : QLatin1Char('b');
            else if (cell.style != kSolid)
                row += QLatin1Char('s');
            else
                row += QString::number(cell.color, 16).toUpper();
        }
        rows << row;
    }
    return rows;
}

} // namespace testing

// Shown by QCOMPARE when two sprites differ.
inline char *toString(const Sprite &s) {
    QByteArray text = QByteArray::number(s.width) + "x" + QByteArray::number(s.height) + " bg " +
                      QByteArray::number(s.background) + " draw " +
                      QByteArray::number(s.drawColor) + " mode " + QByteArray::number(int(s.mode)) +
                      " [" + testing::rowsOf(s).join(QLatin1Char('|')).toLatin1() + "]";
    bool outsideBlank = true;
    for (int r = 0; r < Sprite::kMaxSize; ++r) {
        for (int c = 0; c < Sprite::kMaxSize; ++c) {
            if (!s.inside(r, c) &&
                s.at(r, c) != CellState{quint8(kDiagonalCross), quint8(s.background)})
                outsideBlank = false;
        }
    }
    if (!outsideBlank)
        text += " (cells outside not blank)";
    return qstrdup(text.constData());
}

} // namespace tilemint
