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

// Whether a "key=value" line gives back the key name: not blank at either end, and not
// read as a comment or a group line.
bool readsBackAsName(const QString &name) {
    return !name.isEmpty() && name == name.trimmed() && !name.contains(QLatin1Char('=')) &&
           !name.contains(QLatin1Char('\n')) && !name.startsWith(QLatin1Char(';')) &&
           !name.startsWith(QLatin1Char('#')) && !name.startsWith(QLatin1Char('['));
}

// Whether a "[group]" line gives back the group.
bool readsBackAsGroup(const QString &group) {
    return !group.isEmpty() && group == group.trimmed() && !group.contains(QLatin1Char(']')) &&
           !group.contains(QLatin1Char('\n')) && group != kGeneral;
}

// The group a key is written under and its name there: the part before the last '/' that
// reads back as a group line and the rest as a key name, else the whole key under
// [General]. A key that reads back neither way (one parse never gives) stays split at its
// last '/'.
std::pair<QString, QString> placeOf(const QString &key) {
    for (qsizetype slash = key.lastIndexOf(QLatin1Char('/')); slash >= 0;
         slash = slash > 0 ? key.lastIndexOf(QLatin1Char('/'), slash - 1) : -1) {
        const QString group = key.left(slash), name = key.mid(slash + 1);
        if (readsBackAsGroup(group) && readsBackAsName(name))
            return {group, name};
    }
    if (readsBackAsName(key))
        return {kGeneral, key};
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    return {slash < 0 ? kGeneral : key.left(slash), slash < 0 ? key : key.mid(slash + 1)};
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
    // Grouped by placeOf: mostly the part before the last '/', keys without one under
    // [General].
    std::map<QString, std::map<QString, QString>> groups;
    for (const auto &[key, value] : values) {
        const auto [group, name] = placeOf(key);
        groups[group][name] = value;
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
