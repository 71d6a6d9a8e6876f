#pragma once

// The editor's kept choices (view, export scale, output settings) as one small INI file,
// read whole and written whole through writeFileWhole, so a failed write is reported and
// leaves the earlier file as it was. The text is the INI form QSettings reads and writes:
// "[group]" lines, then "key=value"; keys without a group are kept under [General].

#include <QByteArray>
#include <QString>

#include <map>

namespace tilemint {

class SettingsStore {
public:
    using Values = std::map<QString, QString>; // "group/key" -> the value's text

    // Reads the file at path; a missing or unreadable file gives no values.
    explicit SettingsStore(const QString &path);

    QString value(const QString &key, const QString &fallback = QString()) const;
    bool boolValue(const QString &key, bool fallback) const;
    int intValue(const QString &key, int fallback) const;

    void setValue(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setInt(const QString &key, int value);

    // Writes every value to the file, whole or not at all; an empty string on success,
    // else the file and the system's reason.
    QString save() const;

    const QString &path() const { return path_; }
    const Values &values() const { return values_; }

    // The values of an INI text, and the text of values. Lines that are neither a group
    // nor a key with a value are skipped.
    static Values parse(const QByteArray &text);
    static QByteArray serialize(const Values &values);

private:
    QString path_;
    Values values_;
};

} // namespace tilemint
