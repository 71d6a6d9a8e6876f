/*
 * Writes a sprite's main code together with its two side files (a style digit and a colour digit
 * per cell, one line per row), and reads the side files back. writeColorSprite leaves C as C and
 * renders every other mode as x86 through buildSpriteCode. parseColorSprite checks both files cell
 * by cell into a ColorSprite, and spriteOfColorFiles turns that into a Sprite in a chosen mode.
 */
#include "spritefiles/colorsprite.h"

#include "spritefiles/spritecode.h"
#include "spritefiles/textchannel.h"

#include <algorithm>

namespace tilemint {

// C mode takes "c" and "d"; every other mode takes "x" and "y".
QString styleSuffix(OutputMode mode) {
    return mode == OutputMode::C ? QStringLiteral("c") : QStringLiteral("x");
}

QString colorSuffix(OutputMode mode) {
    return mode == OutputMode::C ? QStringLiteral("d") : QStringLiteral("y");
}

int significantDigits(const QString &value) {
    // The first two characters are the "0x"; the last digit is never dropped.
    const qsizetype length = value.size();
    // For example "0x00F3": indices 2 and 3 are zeros, index 4 is 'F', so 6 - 4 = 2. "0x0000"
    // gives 1, and so does a value of three characters or fewer.
    for (qsizetype i = 2; i < length - 1; ++i) {
        if (value[i] != QLatin1Char('0'))
            return static_cast<int>(length - i);
    }
    return 1;
}

// Two hex digits make a byte: 1-2 digits take db, 3-4 dw, 5-8 dd, and more dq.
QString x86RowPrefix(quint8 valueDigits) {
    if (valueDigits < 3)
        return QStringLiteral(" db ");
    if (valueDigits < 5)
        return QStringLiteral(" dw ");
    if (valueDigits < 9)
        return QStringLiteral(" dd ");
    return QStringLiteral(" dq ");
}

char colorDigit(int index) {
    // Indices 10 to 15 become 'A' to 'F', the digits that colorIndexOfDigit accepts back.
    return static_cast<char>(index < 10 ? '0' + index : 'A' + (index - 10));
}

ColorSpriteText writeColorSprite(const Sprite &sprite, const QStringList &values,
                                 const OutputSettings &settings) {
    const OutputMode mode = sprite.mode == OutputMode::C ? OutputMode::C : OutputMode::X86;
    const SpriteCode code = buildSpriteCode(sprite, mode, values, settings);
    ColorSpriteText out;
    // The cell values and digit count are passed on even when the code fails.
    out.cellValues = code.cellValues;
    out.valueDigits = code.valueDigits;
    if (!code.ok()) {
        out.error = code.error;
        return out;
    }
    out.main = code.text();
    out.notes = code.notes;
    if (mode == OutputMode::X86)
        out.rowDirective = x86RowPrefix(out.valueDigits);
    for (int r = 0; r < sprite.height; ++r) {
        QByteArray styles;
        QByteArray digits;
        for (int c = 0; c < sprite.width; ++c) {
            // A style is written in decimal, so it takes one character only while it is 0 to 9.
            styles.append(QByteArray::number(sprite.at(r, c).style));
            digits.append(colorDigit(sprite.at(r, c).color));
        }
        appendLine(out.style, styles);
        appendLine(out.colors, digits);
    }
    return out;
}

namespace {
// The colour index of a colour digit: "0".."9", "A".."F" (upper case only); -1 else.
int colorIndexOfDigit(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}
} // namespace

Result<ColorSprite> parseColorSprite(const QByteArray &styleFile, const QByteArray &colorFile) {
    using R = Result<ColorSprite>;
    // At most 21 style rows are looked at (one more than fits already refuses the
    // file), and no more colour rows than there are style rows.
    const QList<QByteArray> styleRows = firstFields(styleFile, 21);
    if (styleRows.isEmpty())
        return R::failure(QStringLiteral("style side file: empty"));
    if (styleRows.size() > 20)
        return R::failure(QStringLiteral("style side file: more than 20 rows"));
    // The width comes from row 1 alone; characters past it in later rows are ignored, and a
    // shorter row fails.
    const qsizetype width = styleRows[0].trimmed().size();
    if (width < 1 || width > 20)
        return R::failure(
            QStringLiteral("style side file, line 1: width %1 is outside 1..20").arg(width));
    const QList<QByteArray> colorRows = firstFields(colorFile, styleRows.size());
    // Colour rows past the style rows are never read; fewer colour rows than style rows fail.
    if (colorRows.size() < styleRows.size())
        return R::failure(QStringLiteral("colour side file: %1 rows, %2 needed")
                              .arg(colorRows.size())
                              .arg(styleRows.size()));

    ColorSprite sprite;
    sprite.width = static_cast<int>(width);
    sprite.height = static_cast<int>(styleRows.size());
    sprite.styles.reserve(static_cast<size_t>(sprite.width * sprite.height));
    sprite.colors.reserve(static_cast<size_t>(sprite.width * sprite.height));
    for (int r = 0; r < sprite.height; ++r) {
        const QByteArray styles = styleRows[r].trimmed();
        const QByteArray colors = colorRows[r].trimmed();
        for (int c = 0; c < sprite.width; ++c) {
            const QString where = QStringLiteral("row %1, column %2").arg(r + 1).arg(c + 1);
            if (c >= styles.size())
                return R::failure(QStringLiteral("style side file, %1: row too short").arg(where));
            if (styles[c] < '0' || styles[c] > '7')
                return R::failure(QStringLiteral("style side file, %1: '%2' is no style 0..7")
                                      .arg(where, QChar::fromLatin1(styles[c])));
            if (c >= colors.size())
                return R::failure(QStringLiteral("colour side file, %1: row too short").arg(where));
            const int index = colorIndexOfDigit(colors[c]);
            if (index < 0)
                return R::failure(QStringLiteral("colour side file, %1: '%2' is no colour digit")
                                      .arg(where, QChar::fromLatin1(colors[c])));
            // Cells are stored row by row, styles and colours at the same index.
            sprite.styles.push_back(styles[c] - '0');
            sprite.colors.push_back(index);
        }
    }
    return sprite;
}

Sprite spriteOfColorFiles(const ColorSprite &color, OutputMode mode, Sprite base) {
    base.mode = mode;
    for (int r = 0; r < color.height; ++r) {
        for (int c = 0; c < color.width; ++c) {
            // The last diagonal-cross cell in row order sets the background; with no such cell,
            // base keeps its own background.
            if (color.style(r, c) == kDiagonalCross)
                base.background = color.color(r, c);
        }
    }
    // The background is set on base before clearing and resizing, so the returned sprite carries
    // it; each cell is then copied in.
    Sprite s = resizedSprite(clearedSprite(base), color.width, color.height);
    for (int r = 0; r < color.height; ++r) {
        for (int c = 0; c < color.width; ++c)
            s.at(r, c) = CellState{quint8(color.style(r, c)), quint8(color.color(r, c))};
    }
    return s;
}

} // namespace tilemint
