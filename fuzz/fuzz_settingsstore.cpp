// The editor's settings file. The input read as a settings file gives values whose
// written text reads back as the same values (so a save keeps what a hand-edited file
// said). The same bytes, cut at NUL bytes, are also values of the keys the editor uses
// and of made-up "group/key" names: written and read back, through a real file too,
// every value comes back exactly, whatever characters it holds.
#include "document/settingsstore.h"
#include "fuzzsupport.h"

#include <cstring>

using namespace tilemint;

namespace {

void checkText(const QByteArray &bytes) {
    const SettingsStore::Values values = SettingsStore::parse(bytes);
    for (const auto &[key, value] : values) {
        FUZZ_CHECK(!key.isEmpty());
        FUZZ_CHECK(!key.contains(QLatin1Char('\n')));
    }
    const QByteArray text = SettingsStore::serialize(values);
    FUZZ_CHECK(SettingsStore::parse(text) == values);
    FUZZ_CHECK(SettingsStore::serialize(SettingsStore::parse(text)) == text);
}

const char *const kEditorKeys[] = {
    "view/code",           "files/lastFolder",    "images/exportScale", "output/name",
    "output/nameFromFile", "output/cStyle",       "output/cStdint",     "output/x86Hex",
    "output/label",        "output/z80Directive", "output/z80Bytes",
};

// A key from one byte: one the editor uses, or a made-up one with or without a group.
QString keyOf(quint8 b) {
    constexpr int editorKeys = int(sizeof(kEditorKeys) / sizeof(kEditorKeys[0]));
    if (b % 2 == 0)
        return QString::fromLatin1(kEditorKeys[(b / 2) % editorKeys]);
    const QString key = QStringLiteral("key%1").arg(b % 7);
    switch ((b >> 4) % 4) {
    case 0:
        return key;
    case 1:
        return QStringLiteral("x/y/z/") + key;
    case 2:
        return QStringLiteral("group_%1/").arg(b % 3) + key;
    default:
        return QStringLiteral("a/b.c/") + key;
    }
}

void checkValues(const QByteArray &bytes) {
    // Each part: its first byte chooses the key, the rest is the value.
    SettingsStore::Values values;
    const QString path = fuzz::scratchFolder() + QStringLiteral("/tilemint.conf");
    QFile::remove(path); // the file of the input before
    SettingsStore store(path);
    FUZZ_CHECK(store.values().empty());
    for (const QByteArray &part : bytes.split('\0')) {
        if (part.isEmpty())
            continue;
        const QString key = keyOf(quint8(part[0]));
        const QString value = QString::fromUtf8(part.mid(1));
        values[key] = value;
        store.setValue(key, value);
        FUZZ_CHECK(store.value(key) == value);
    }
    FUZZ_CHECK(store.values() == values);
    FUZZ_CHECK(SettingsStore::parse(SettingsStore::serialize(values)) == values);

    // Through the file, as the editor keeps them.
    FUZZ_CHECK(store.save().isEmpty());
    FUZZ_CHECK(SettingsStore(path).values() == values);

    // Numbers and switches come back as they were set.
    if (bytes.size() >= 5) {
        int n = 0;
        std::memcpy(&n, bytes.constData() + 1, sizeof n);
        SettingsStore typed(path);
        typed.setInt(QStringLiteral("images/exportScale"), n);
        typed.setBool(QStringLiteral("view/code"), bytes[0] & 1);
        FUZZ_CHECK(typed.save().isEmpty());
        const SettingsStore again(path);
        FUZZ_CHECK(again.intValue(QStringLiteral("images/exportScale"), n ^ 1) == n);
        FUZZ_CHECK(again.boolValue(QStringLiteral("view/code"), !(bytes[0] & 1)) ==
                   bool(bytes[0] & 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    checkText(bytes);
    checkValues(bytes);
    return 0;
}
