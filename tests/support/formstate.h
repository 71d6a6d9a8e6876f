#pragma once

// Helpers for tests that drive a real main window: everything a command may change as
// one text, and quick ways to set the mode, the size and cells.

#include "shell/mainwindow.h"
#include "shell/spriteframe.h"
#include "support/cells.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QString>
#include <QUndoStack>

namespace tilemint::testing {

inline QString modeName(OutputMode m) {
    switch (m) {
    case OutputMode::C:
        return QStringLiteral("C");
    case OutputMode::X86:
        return QStringLiteral("x86");
    case OutputMode::Z80:
        return QStringLiteral("Z80");
    }
    return QString();
}

// Everything a file command may change, as text, so a comparison shows what differs.
inline QString describe(const MainWindow &f) {
    QString s = QStringLiteral("sw=%1 sh=%2 V=%3 H=%4 label=%5 color=%6 back=%7 mode=%8 "
                               "checks=%9%10%11 picker=%12 convert=%13\n")
                    .arg(f.spriteWidth())
                    .arg(f.spriteHeight())
                    .arg(f.heightBar->value())
                    .arg(f.widthBar->value())
                    .arg(f.sizeLabel->text())
                    .arg(f.drawColor(), 6, 16, QLatin1Char('0'))
                    .arg(f.backgroundColor(), 6, 16, QLatin1Char('0'))
                    .arg(modeName(f.outputMode()))
                    .arg(int(f.cModeAction->isChecked()))
                    .arg(int(f.x86ModeAction->isChecked()))
                    .arg(int(f.z80ModeAction->isChecked()))
                    .arg(int(f.foreColorPickerAction->isEnabled()))
                    .arg(int(f.backgroundColorAction->isEnabled()));
    const Sprite &sprite = f.document().sprite();
    for (int i = 0; i < Sprite::kCells; ++i) {
        const CellState c = sprite.cells[size_t(i)];
        s += QStringLiteral("%1:%2/%3/%4 ")
                 .arg(i)
                 .arg(c.style)
                 .arg(standardColor(c.color & 15), 6, 16, QLatin1Char('0'))
                 .arg(cellBorder(sprite, i), 6, 16, QLatin1Char('0'));
    }
    return s;
}

// A cell of the document's sprite as the grid frame shows it.
struct ShownCell {
    int fillStyle;
    Rgb fillColor;
    Rgb borderColor;
};
inline ShownCell shownCell(const MainWindow &f, int index) {
    const Sprite &s = f.document().sprite();
    const CellState c = s.cells[size_t(index)];
    return ShownCell{c.style, standardColor(c.color & 15), cellBorder(s, index)};
}
// The same for the cell of row 1..20, column 0..19.
inline ShownCell shownCell(const MainWindow &f, int row, int column) {
    return shownCell(f, Sprite::indexOf(row - 1, column));
}

// The sprite as if just saved: nothing asks to save it.
inline void markSaved(MainWindow &f) {
    f.document().markSaved(f.document().filePath());
}

inline void setMode(MainWindow &f, OutputMode m) {
    switch (m) {
    case OutputMode::C:
        f.chooseCMode();
        break;
    case OutputMode::X86:
        f.chooseX86Mode();
        break;
    case OutputMode::Z80:
        f.switchToZ80Mode();
        break;
    }
    markSaved(f);
}

inline void setSize(MainWindow &f, int sw, int sh) {
    f.widthBar->setValue(sw);
    f.heightBar->setValue(sh);
    markSaved(f);
}

// Sets one cell of row 1..20, column 0..19 in the document, as no user action could.
inline void setCell(MainWindow &f, int row, int column, int style, int colorIndex) {
    Sprite s = f.document().sprite();
    s.at(row - 1, column) = CellState{quint8(style), quint8(colorIndex)};
    f.document().setSprite(s);
}

inline void paint(MainWindow &f, int row, int column, int colorIndex) {
    setCell(f, row, column, kSolid, colorIndex);
}

// Sets the drawing colour (a standard colour).
inline void setColor(MainWindow &f, Rgb c) {
    f.document().setDrawColor(colorIndexOf(c, kBrightWhite));
}

// A colourful 5 x 4 sprite, so a refused file has something to destroy.
inline void drawSomething(MainWindow &f) {
    setSize(f, 5, 4);
    for (int k = 0; k < 12; ++k)
        paint(f, 1 + k / 5, k % 5, (k + 1) % 15);
    setColor(f, standardColor(12));
    markSaved(f);
}

// The ball: 3 x 2; row 1 Light Blue, blank, Black; row 2 Red, Light Blue, blank.
inline void drawBall(MainWindow &f) {
    setSize(f, 3, 2);
    f.document().setSprite(clearedSprite(f.document().sprite()));
    paint(f, 1, 0, kLightBlue);
    paint(f, 1, 2, kBlack);
    paint(f, 2, 0, 4);
    paint(f, 2, 1, kLightBlue);
    markSaved(f);
}

} // namespace tilemint::testing
