#pragma once

// Colour sprites (C and x86 modes): a main file of palette values to paste into a
// source file, and two side files that keep each cell's fill style and colour digit.
// Only the side files are read back.

#include "canvas/modes.h"
#include "canvas/sprite.h"
#include "spritefiles/outputsettings.h"
#include "spritefiles/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tilemint {

// The letters appended to the main path for the style and the colour side file:
// "c" and "d" in C mode, "x" and "y" in x86 mode.
QString styleSuffix(OutputMode mode);
QString colorSuffix(OutputMode mode);

// The number of significant hex digits of a palette value "0x...": leading zeros do
// not count, the last digit always does ("0x00" and "0x0F" count 1, "0x1F40" 4).
int significantDigits(const QString &value);

// The x86 row directive for the widest significant digit count: " db ", " dw ",
// " dd " or " dq ".
QString x86RowPrefix(quint8 valueDigits);

// The colour digit of colour index 0..15: "0".."9", then "A".."F".
char colorDigit(int index);

// The three files of a colour save and the effects the save leaves on the writer's
// scratch members. On failure `error` says why and the texts are not to be written;
// cellValues and valueDigits hold what the save had reached.
struct ColorSpriteText {
    QString error;
    QByteArray main;
    QByteArray style;
    QByteArray colors;
    std::vector<std::vector<QString>> cellValues; // sh rows of sw palette values
    quint8 valueDigits = 0;
    QString rowDirective; // x86: the row directive after the save; C: unused
    QStringList notes;    // for the user, once per save (a value too wide for its type)

    bool ok() const { return error.isEmpty(); }
};

// Builds the three files for the sprite's active area in its mode (C, or x86 for any
// other) from the palette value table (entry k: the value text of colour index k). A
// cell whose colour has no value in the table (no entry, or an empty one) fails the
// save with an error that names the colour, and so does a value the settings cannot
// write.
ColorSpriteText writeColorSprite(const Sprite &sprite, const QStringList &values,
                                 const OutputSettings &settings = {});

// A colour sprite as read from its side files.
struct ColorSprite {
    int width = 0;
    int height = 0;
    std::vector<int> styles; // row-major, height * width; fill style 0..7
    std::vector<int> colors; // row-major, colour index 0..15

    int style(int row, int column) const {
        return styles[static_cast<size_t>(row * width + column)];
    }
    int color(int row, int column) const {
        return colors[static_cast<size_t>(row * width + column)];
    }
};

// Parses the two side files. The height is the style file's number of fields, the
// width the length of its first row (blanks at both ends removed); both in 1..20.
// Every style character must be a digit 0..7 and every colour character a colour
// digit; the colour file needs at least as many rows as the style file.
Result<ColorSprite> parseColorSprite(const QByteArray &styleFile, const QByteArray &colorFile);

// The sprite the side files hold, in the given mode, over base (which lends its drawing
// colour and, when the files have no blank cell, its background): width x height, each
// cell's style and colour as read. Every blank cell's colour becomes the background
// colour in turn, so the last blank cell in reading order decides it; the cells outside
// the sprite are blank in it.
Sprite spriteOfColorFiles(const ColorSprite &color, OutputMode mode, Sprite base);

} // namespace tilemint
