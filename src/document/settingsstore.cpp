#include "document/settingsstore.h"

#include "spritefiles/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tilemint {

namespace {

const QString kGeneral = QStringLiteral("General");

// A value as QSettings writes it: plain text where it can be read back as it stands,
// else quoted with backslash escapes.
QByteArray quoted(const QString &value) {
    const QByteArray utf8 = value.toUtf8();
    bool plain = !utf8.isEmpty();
    for (const char ch : utf8) {
        // What QSettings itself leaves unquoted; blanks only inside.
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                        (ch >= '0' && ch <= '9') || ch == '_' || ch == '.' || ch == '-' ||
                        ch == '+' || ch == '$' || ch == '/' || ch == ':' || ch == '~' ||
                        ch == ' ' || ch == '@' || ch == '(' || ch == ')';
        plain = plain && ok;
    }
    if (plain && !utf8.startsWith(' ') && !utf8.endsWith(' ') && !utf8.startsWith('@'))
        return utf8;
    QByteArray out = "\"";
    if (utf8.startsWith('@'))
        out += '@'; // "@@": a text, not one of QSettings' typed values
    for (const char ch : utf8) {
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += ch;
        }
    }
    return out + '"';
}

// A value's text as QSettings reads it: backslash escapes anywhere, double quotes around
// any part (blanks inside them kept), blanks outside them dropped at the ends; "@@" at the
// start stands for one "@".
QString unquoted(const QByteArray &raw) {
    const QByteArray text = raw.trimmed();
    QByteArray out;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            inQuotes = !inQuotes;
            continue;
        }
        if (ch == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
            continue;
        }
        out += ch;
    }
    if (out.startsWith("@@"))
        out.remove(0, 1);
    return QString::fromUtf8(out);
}

} // namespace

SettingsStore::SettingsStore(const QString &path) : path_(path) {
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
        values_ = parse(file.readAll());
}

QString SettingsStore::value(const QString &key, const QString &fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

bool SettingsStore::boolValue(const QString &key, bool fallback) const {
    const QString text = value(key).trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}

int SettingsStore::intValue(const QString &key, int fallback) const {
    bool ok = false;
    const int n = value(key).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

void SettingsStore::setValue(const QString &key, const QString &value) {
    values_[key] = value;
}

void SettingsStore::setBool(const QString &key, bool value) {
    setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void SettingsStore::setInt(const QString &key, int value) {
    setValue(key, QString::number(value));
}

QString SettingsStore::save() const {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("%1: the folder could not be made").arg(folder);
    return writeFileWhole(path_, serialize(values_));
}

SettingsStore::Values SettingsStore::parse(const QByteArray &text) {
    Values out;
    QString group;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            if (end > 0)
                group = QString::fromUtf8(line.mid(1, end - 1)).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq)).trimmed();
        if (key.isEmpty())
            continue;
        const bool general = group.isEmpty() || group == kGeneral;
        out[general ? key : group + QLatin1Char('/') + key] = unquoted(line.mid(eq + 1));
    }
    return out;
}

QByteArray SettingsStore::serialize(const Values &values) {
    // Grouped by the part before the last '/'; keys without one under [General].
    std::map<QString, std::map<QString, QString>> groups;
    for (const auto &[key, value] : values) {
        const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? kGeneral : key.left(slash);
        groups[group][slash < 0 ? key : key.mid(slash + 1)] = value;
    }
    QByteArray out;
    for (const auto &[group, entries] : groups) {
        if (!out.isEmpty())
            out += '\n';
        out += '[' + group.toUtf8() + "]\n";
        for (const auto &[key, value] : entries)
            out += key.toUtf8() + '=' + quoted(value) + '\n';
    }
    return out;
}

} // namespace tilemint
