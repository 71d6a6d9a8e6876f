#include "spritefiles/z80sprite.h"

#include "spritefiles/textchannel.h"

namespace tilemint {

QString z80RowPrefix(int sw) {
    if (sw < 9)
        return QStringLiteral(" .db %");
    if (sw < 17)
        return QStringLiteral(" .dw %");
    return QStringLiteral(" .dd %");
}

QByteArray writeZ80(const Grid &grid, int sw, int sh) {
    QByteArray out;
    PrintLine(out, QByteArray(kZ80Header));
    for (int r = 1; r <= sh; ++r) {
        QByteArray row = z80RowPrefix(sw).toLatin1();
        for (int c = 0; c < sw; ++c)
            row.append(grid[Grid::index(r, c)].fillStyle == kSolid ? '1' : '0');
        PrintLine(out, row);
    }
    return out;
}

namespace {
// The digits of a row: everything after its first "%", or the whole row without one.
QByteArray digitsOf(const QByteArray &row) {
    const qsizetype percent = row.indexOf('%');
    return percent < 0 ? row : row.mid(percent + 1);
}
} // namespace

Result<Z80Sprite> parseZ80(const QByteArray &data) {
    using R = Result<Z80Sprite>;
    // The header and at most 20 rows are kept; one field more already makes the file
    // too high, so nothing after it is looked at.
    const QList<QByteArray> fields = firstFields(data, 22);
    if (fields.size() < 2)
        return R::failure(QStringLiteral("%1 field(s); a header and at least one row are needed")
                              .arg(fields.size()));
    // The header line is not tested: the first field is skipped whatever it says.
    const qsizetype width = digitsOf(fields[1].trimmed()).size();
    const qsizetype height = fields.size() - 1;
    if (width < 1 || width > 20)
        return R::failure(QStringLiteral("line 2: width %1 is outside 1..20").arg(width));
    if (height > 20)
        return R::failure(QStringLiteral("more than 20 rows"));

    Z80Sprite sprite;
    sprite.width = static_cast<int>(width);
    sprite.height = static_cast<int>(height);
    sprite.painted.assign(static_cast<size_t>(width * height), false);
    for (int r = 0; r < sprite.height; ++r) {
        // Later rows are not trimmed.
        const QByteArray digits = digitsOf(fields[r + 1]);
        for (int c = 0; c < sprite.width; ++c) {
            if (c < digits.size() && digits[c] == '1')
                sprite.painted[static_cast<size_t>(r * sprite.width + c)] = true;
        }
    }
    return sprite;
}

void paintZ80(Grid &grid, const Z80Sprite &sprite) {
    for (int r = 0; r < sprite.height; ++r) {
        for (int c = 0; c < sprite.width; ++c) {
            const int i = Grid::index(r + 1, c);
            if (sprite.isPainted(r, c)) {
                grid.setFillStyle(i, kSolid);
                grid.setFillColor(i, standardColor(kBlack));
            } else {
                grid.setFillStyle(i, kDiagonalCross);
                grid.setFillColor(i, standardColor(kWhite));
            }
        }
    }
}

} // namespace tilemint
