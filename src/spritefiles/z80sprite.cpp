#include "spritefiles/z80sprite.h"

#include "spritefiles/spritecode.h"
#include "spritefiles/textchannel.h"

namespace tilemint {

QString z80RowPrefix(int sw) {
    if (sw < 9)
        return QStringLiteral(" .db %");
    if (sw < 17)
        return QStringLiteral(" .dw %");
    return QStringLiteral(" .dd %");
}

QByteArray writeZ80(const Sprite &sprite, const OutputSettings &settings) {
    return buildSpriteCode(sprite, OutputMode::Z80, {}, settings).text();
}

namespace {
// The digits of a row: everything after its first "%", or the whole row without one.
QByteArray digitsOf(const QByteArray &row) {
    const qsizetype percent = row.indexOf('%');
    return percent < 0 ? row : row.mid(percent + 1);
}
} // namespace

namespace {
// The width N of a "; width N" comment line, or 0 when the line is none.
int widthComment(const QByteArray &line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith("; width "))
        return 0;
    bool ok = false;
    const int n = t.mid(8).trimmed().toInt(&ok);
    return ok && n > 0 ? n : -1;
}

// A file with the width comment: every line holding "%" is a row.
Result<Z80Sprite> parseZ80Lines(const QByteArray &data, int width) {
    using R = Result<Z80Sprite>;
    if (width < 1 || width > 20)
        return R::failure(QStringLiteral("line 2: width %1 is outside 1..20").arg(width));
    Z80Sprite sprite;
    sprite.width = width;
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        const qsizetype comment = line.indexOf(';');
        if (comment >= 0)
            line.truncate(comment);
        if (!line.contains('%'))
            continue;
        if (sprite.height == 20)
            return R::failure(QStringLiteral("line %1: more than 20 rows").arg(i + 1));
        QByteArray digits;
        for (const QByteArray &part : line.split(',')) {
            const qsizetype percent = part.indexOf('%');
            if (percent < 0)
                continue;
            for (qsizetype k = percent + 1; k < part.size() && (part[k] == '0' || part[k] == '1');
                 ++k)
                digits.append(part[k]);
        }
        for (int c = 0; c < width; ++c)
            sprite.painted.push_back(c < digits.size() && digits[c] == '1');
        ++sprite.height;
    }
    if (sprite.height == 0)
        return R::failure(QStringLiteral("no row holds %-digits"));
    return sprite;
}
} // namespace

namespace {
// The width of the "; width N" comment on the second line, 0 without one. Only the
// second line decides; a classic file's second line is its first row.
int secondLineWidth(const QByteArray &data) {
    const qsizetype end1 = data.indexOf('\n');
    if (end1 < 0)
        return 0;
    const qsizetype end2 = data.indexOf('\n', end1 + 1);
    return widthComment(data.mid(end1 + 1, end2 < 0 ? -1 : end2 - end1 - 1));
}
} // namespace

bool hasZ80WidthLine(const QByteArray &data) {
    return secondLineWidth(data) != 0;
}

Result<Z80Sprite> parseZ80(const QByteArray &data) {
    using R = Result<Z80Sprite>;
    if (const int width = secondLineWidth(data))
        return parseZ80Lines(data, width);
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
