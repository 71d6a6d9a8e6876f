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
    const Result<qint64> length = FileLength(file);
    FUZZ_CHECK(length && *length == bytes.size());
    sepColors counter;
    const Result<qint16> lines = counter.linesOf(file);
    FUZZ_CHECK(lines);
    const Result<QList<PalettePair>> pairs = readPaletteFile(file);
    const QList<QByteArray> fields = readAllFields(bytes);

    // The picker lists exactly the files of 1..16 pairs of a name and a "0x" value.
    bool good = !fields.isEmpty() && fields.size() % 2 == 0 && fields.size() <= 32;
    for (qsizetype i = 0; good && i < fields.size(); i += 2)
        good = !fields[i].isEmpty() && isPaletteValue(fields[i + 1]);
    FUZZ_CHECK(bool(pairs) == good);
    if (!pairs) {
        FUZZ_CHECK(!pairs.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(pairs->size() * 2 == *lines && pairs->size() <= kMaxPalettePairs);

    // Choosing an entry shows its value; an index past the list shows nothing.
    const int chosen = int(bytes.size() % pairs->size());
    for (int i : {chosen, int(pairs->size()) - 1}) {
        const Result<QByteArray> value = ReadPaletteValue(file, i, *lines);
        FUZZ_CHECK(value && *value == pairs->at(i).value && *value == fields[2 * i + 1]);
    }
    FUZZ_CHECK(!ReadPaletteValue(file, int(pairs->size()), *lines));
    FUZZ_CHECK(!ReadPaletteValue(file, 0, *lines + 2));

    // The colour writer takes the same values, and empty entries past them.
    const Result<QStringList> table = paletteValueTable(bytes);
    FUZZ_CHECK(table && table->size() == *lines + 1);
    for (qsizetype k = 0; k < table->size(); ++k)
        FUZZ_CHECK(table->at(k) ==
                   (k < pairs->size() ? QString::fromLatin1(pairs->at(k).value) : QString()));

    // Re-defining an entry by its name: the value line after the last field equal to
    // that name changes, every other line stays, and the file stays a palette.
    const QByteArray name = pairs->at(chosen).name;
    const RedefinedText text = redefinedPaletteText(bytes, name, "1F", *lines);
    qsizetype replace = 0;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        if (fields[k] == name)
            replace = k + 1;
    }
    if (replace % 2 == 0) {
        // The last match is a value line: nothing would be a sound change.
        FUZZ_CHECK(text.status == RedefineStatus::NameNotFound && text.text.isEmpty());
        return 0;
    }
    FUZZ_CHECK(text.status == RedefineStatus::Done);
    const QList<QByteArray> after = readAllFields(text.text);
    FUZZ_CHECK(after.size() == fields.size());
    for (qsizetype k = 0; k < fields.size(); ++k)
        FUZZ_CHECK(after[k] == (k == replace ? QByteArray("0x1F") : fields[k]));
    const Result<QList<PalettePair>> reparsed = parsePalette(text.text);
    FUZZ_CHECK(reparsed && reparsed->size() == pairs->size());
    return 0;
}
