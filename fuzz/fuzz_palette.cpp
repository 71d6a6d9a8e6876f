// A palette file as the colour picker loads it, from a real file: its length, its line
// count, its pairs. A file the picker lists gives every listed value back, re-defines
// the value of a listed name in place, and gives the colour writer the same values. The
// input read as a typed hex entry is normalised within its rules.
#include "fuzzsupport.h"
#include "palette/palette.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/textchannel.h"

using namespace tilemint;

namespace {

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

void checkHexEntry(const QByteArray &bytes) {
    const HexEntry e = normaliseHexEntry(QString::fromLatin1(bytes));
    FUZZ_CHECK(e.text == QString::fromLatin1(bytes).trimmed().toUpper());
    if (e.status != HexEntry::Ok) {
        FUZZ_CHECK(e.digits.isEmpty());
        return;
    }
    // Up to 8 significant digits, one "0" in front of a letter or of nothing.
    FUZZ_CHECK(!e.digits.isEmpty() && e.digits.size() <= 9);
    for (QChar c : e.digits)
        FUZZ_CHECK(isHex(c));
    FUZZ_CHECK(e.digits.at(0) >= u'0' && e.digits.at(0) <= u'9');
    FUZZ_CHECK(e.digits.size() == 1 || e.digits.at(0) != u'0' || !(e.digits.at(1) <= u'9'));
    bool ok = false;
    FUZZ_CHECK(e.digits.toULongLong(&ok, 16) == e.text.toULongLong(nullptr, 16) && ok);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    checkHexEntry(bytes);

    const QString file = fuzz::scratchFile(QStringLiteral("colors.ini"), bytes);
    const Result<qint64> length = fileLength(file);
    FUZZ_CHECK(length && *length == bytes.size());
    FieldCounter counter;
    const Result<qint16> lines = counter.countLines(file);
    FUZZ_CHECK(lines);
    const Result<QList<PalettePair>> pairs = readPaletteFile(file);
    QList<QByteArray> fields = readAllFields(bytes);
    FUZZ_CHECK(fields.size() == *lines);
    // Empty lines after the last pair are no part of the palette.
    while (!fields.isEmpty() && fields.last().trimmed().isEmpty())
        fields.removeLast();

    // The picker lists exactly the files of 1..16 pairs of a name and a "0x" value.
    bool good = !fields.isEmpty() && fields.size() % 2 == 0 && fields.size() <= 32;
    for (qsizetype i = 0; good && i < fields.size(); i += 2)
        good = !fields[i].trimmed().isEmpty() && isPaletteValue(fields[i + 1]);
    FUZZ_CHECK(bool(pairs) == good);
    if (!pairs) {
        FUZZ_CHECK(!pairs.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(pairs->size() * 2 == fields.size() && pairs->size() <= kMaxPalettePairs);

    // Choosing an entry shows its value; an index past the list shows nothing.
    const int chosen = int(bytes.size() % pairs->size());
    for (int i : {chosen, int(pairs->size()) - 1}) {
        const Result<QByteArray> value = readPaletteValue(file, i, *lines);
        FUZZ_CHECK(value && *value == pairs->at(i).value && *value == fields[2 * i + 1].trimmed());
    }
    FUZZ_CHECK(!readPaletteValue(file, int(pairs->size()), *lines));
    FUZZ_CHECK(!readPaletteValue(file, 0, *lines + 2));

    // The colour writer takes the same values.
    const Result<QStringList> table = paletteValueTable(bytes);
    FUZZ_CHECK(table && table->size() == pairs->size());
    for (qsizetype k = 0; k < table->size(); ++k)
        FUZZ_CHECK(table->at(k) == QString::fromLatin1(pairs->at(k).value));

    // Re-defining an entry by its name: the value of the last pair of that name
    // changes, every other byte stays, and the file stays a palette.
    const QString name = pairs->at(chosen).name;
    qsizetype found = -1;
    for (qsizetype k = 0; k < pairs->size(); ++k) {
        if (pairs->at(k).name == name)
            found = k;
    }
    const RedefineResult text = redefinedPaletteText(bytes, name, "1F", *lines);
    FUZZ_CHECK(text.status == RedefineStatus::Done);
    const PalettePair &changed = pairs->at(found);
    FUZZ_CHECK(text.text.left(changed.valueBegin) == bytes.left(changed.valueBegin));
    FUZZ_CHECK(text.text.mid(changed.valueBegin + 4) == bytes.mid(changed.valueEnd));
    const Result<QList<PalettePair>> reparsed = parsePalette(text.text);
    FUZZ_CHECK(reparsed && reparsed->size() == pairs->size());
    for (qsizetype k = 0; k < pairs->size(); ++k) {
        FUZZ_CHECK(reparsed->at(k).name == pairs->at(k).name);
        FUZZ_CHECK(reparsed->at(k).value == (k == found ? QByteArray("0x1F") : pairs->at(k).value));
    }
    return 0;
}
