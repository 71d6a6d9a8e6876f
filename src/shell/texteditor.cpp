/*
 * Builds the commands that could open a file in a text editor from desktop entry data, and runs
 * none of them. Desktop ids come from the caller's answer and then the mimeapps lists. desktopFile
 * finds each id's entry, desktopEntryExec takes the entry's Exec value, and commandFromExec
 * (through tokenize) turns that value into a program and arguments with the path put in.
 * textEditorCommands chains these steps, adds the fallback editors, resolves every program to an
 * absolute path and drops what cannot be found or repeats.
 */
#include "shell/texteditor.h"

#include "spritefiles/textchannel.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace tilemint {

namespace {

struct Token {
    QString text;
    // Set once a double quote opens anywhere in the token; commandFromExec then takes the whole
    // token literally and expands no field codes in it.
    bool quoted = false;
};

// Splits an Exec value at unquoted blanks. Inside double quotes a backslash escapes the
// next character. Empty on an unterminated quote.
std::optional<std::vector<Token>> tokenize(const QString &exec) {
    std::vector<Token> tokens;
    Token current;
    bool inToken = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar ch = exec[i];
        if (inQuotes) {
            // For example "a\"b" gives a"b. A backslash at the very end is kept as itself.
            if (ch == QLatin1Char('\\') && i + 1 < exec.size()) {
                current.text += exec[++i];
            } else if (ch == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current.text += ch;
            }
        } else if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t')) {
            // A run of blanks yields no empty tokens, but "" opens a token and yields an empty
            // quoted one.
            if (inToken)
                tokens.push_back(current);
            current = Token();
            inToken = false;
        } else if (ch == QLatin1Char('"')) {
            inQuotes = true;
            inToken = true;
            current.quoted = true;
        } else {
            current.text += ch;
            inToken = true;
        }
    }
    // An unterminated quote rejects the whole value, not just the last token.
    if (inQuotes)
        return std::nullopt;
    if (inToken)
        tokens.push_back(current);
    return tokens;
}

bool isFileCode(QChar code) {
    return code == QLatin1Char('f') || code == QLatin1Char('F') || code == QLatin1Char('u') ||
           code == QLatin1Char('U');
}

} // namespace

std::optional<EditorCommand> commandFromExec(const QString &exec, const QString &path) {
    const std::optional<std::vector<Token>> tokens = tokenize(exec);
    if (!tokens || tokens->empty())
        return std::nullopt;
    QStringList words;
    bool pathPlaced = false;
    for (const Token &token : *tokens) {
        if (token.quoted) {
            words.append(token.text);
            continue;
        }
        QString word;
        bool onlyCodes = true;
        for (qsizetype i = 0; i < token.text.size(); ++i) {
            const QChar ch = token.text[i];
            // A "%" at the end of a token has no code after it and is kept as it is.
            if (ch != QLatin1Char('%') || i + 1 >= token.text.size()) {
                word += ch;
                onlyCodes = false;
                continue;
            }
            const QChar code = token.text[++i];
            if (code == QLatin1Char('%')) {
                word += code;
                onlyCodes = false;
            } else if (isFileCode(code)) {
                if (words.isEmpty())
                    return std::nullopt; // the file itself must never become the program
                // Only the first file code receives the path, so "%f %F" passes the file once.
                if (!pathPlaced)
                    word += path;
                pathPlaced = true;
            }
            // Other codes (%i, %c, %k and the deprecated ones) expand to nothing.
        }
        // A token made only of dropped codes, such as "%i", adds no empty argument. A token that
        // is only "%f" is kept, because it now holds the path.
        if (!word.isEmpty() || !onlyCodes)
            words.append(word);
    }
    // A first word that is empty, as from a leading "", cannot be run.
    if (words.isEmpty() || words.constFirst().isEmpty())
        return std::nullopt;
    // For example "gedit --new-window" becomes gedit with the arguments --new-window and the path.
    if (!pathPlaced)
        words.append(path);
    EditorCommand command;
    command.program = words.takeFirst();
    command.arguments = words;
    return command;
}

QString desktopEntryExec(const QByteArray &contents) {
    // Keys before the first group header, and keys in any other group, are ignored.
    bool inMainGroup = false;
    QString exec;
    for (QByteArray line : contents.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        // An editor that needs a terminal cannot show the file on its own.
        if ((key == "Terminal" || key == "Hidden") && value == "true")
            return QString();
        if (key == "Exec") {
            // Undo the string escapes; the Exec quoting is left for commandFromExec.
            QString unescaped;
            const QString raw = QString::fromUtf8(value);
            for (qsizetype i = 0; i < raw.size(); ++i) {
                // A trailing backslash is kept as it is.
                if (raw[i] != QLatin1Char('\\') || i + 1 >= raw.size()) {
                    unescaped += raw[i];
                    continue;
                }
                const QChar next = raw[++i];
                if (next == QLatin1Char('s'))
                    unescaped += QLatin1Char(' ');
                else if (next == QLatin1Char('t'))
                    unescaped += QLatin1Char('\t');
                else if (next == QLatin1Char('n'))
                    unescaped += QLatin1Char('\n');
                else if (next == QLatin1Char('r'))
                    unescaped += QLatin1Char('\r');
                else if (next == QLatin1Char('\\'))
                    unescaped += QLatin1Char('\\');
                else
                    unescaped += QLatin1Char('\\') + QString(next);
            }
            // A later Exec key in the main group replaces an earlier one.
            exec = unescaped;
        }
    }
    return exec;
}

QStringList defaultApplications(const QByteArray &mimeappsList, const QString &mimeType) {
    bool inDefaults = false;
    for (QByteArray line : mimeappsList.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inDefaults = line == "[Default Applications]";
            continue;
        }
        if (!inDefaults)
            continue;
        const qsizetype eq = line.indexOf('=');
        // The key must equal the MIME type exactly, case included; the first matching line in the
        // group wins.
        if (eq < 0 || QString::fromUtf8(line.left(eq).trimmed()) != mimeType)
            continue;
        QStringList ids;
        // Empty pieces are skipped, so "a.desktop;b.desktop;" gives two ids.
        for (const QByteArray &id : line.mid(eq + 1).split(';')) {
            if (!id.trimmed().isEmpty())
                ids.append(QString::fromUtf8(id.trimmed()));
        }
        return ids;
    }
    return {};
}

QStringList fallbackEditors() {
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("kate"),
            QStringLiteral("kwrite"),
            QStringLiteral("mousepad"),
            QStringLiteral("pluma"),
            QStringLiteral("xed"),
            QStringLiteral("featherpad"),
            QStringLiteral("geany"),
            QStringLiteral("leafpad"),
            QStringLiteral("l3afpad"),
            QStringLiteral("xedit")};
}

namespace {

// Shared by the lookups in the mimeapps lists and by the xdg-mime query.
const QString kPlainText = QStringLiteral("text/plain");

// The desktop ids of the default applications for plain text, best first: those the
// desktop answered, then those the mimeapps lists name.
QStringList defaultTextApplications(const QStringList &asked) {
    QStringList ids = asked;
    QStringList lists;
    // The config directories are read first, then each applications directory's mimeapps.list and
    // defaults.list. An id keeps the place where it first appears.
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists.append(dir + QStringLiteral("/mimeapps.list"));
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        lists.append(dir + QStringLiteral("/mimeapps.list"));
        lists.append(dir + QStringLiteral("/defaults.list"));
    }
    for (const QString &list : lists) {
        // A FIFO or a device in its place is passed over rather than waited on.
        QFile file;
        // An empty return means the file opened; at most 1 MiB of it is read.
        if (openRegularFile(list, file).isEmpty()) {
            for (const QString &id : defaultApplications(file.read(1 << 20), kPlainText)) {
                if (!ids.contains(id))
                    ids.append(id);
            }
        }
    }
    return ids;
}

// The file of a desktop id: "kde4-kate.desktop" may also lie at "kde4/kate.desktop".
QString desktopFile(const QString &id) {
    // Dashes become slashes one at a time from the left, so "a-b-c.desktop" tries a/b-c.desktop
    // and then a/b/c.desktop.
    QString relative = id;
    while (true) {
        const QString found =
            QStandardPaths::locate(QStandardPaths::ApplicationsLocation, relative);
        if (!found.isEmpty())
            return found;
        const qsizetype dash = relative.indexOf(QLatin1Char('-'));
        if (dash < 0)
            return QString();
        relative[dash] = QLatin1Char('/');
    }
}

// The program as an absolute path, or empty when it cannot be found.
QString findProgram(const QString &program) {
    // An absolute path is only checked for existence; a bare name is looked up on the PATH.
    if (program.startsWith(QLatin1Char('/')))
        return QFile::exists(program) ? program : QString();
    return QStandardPaths::findExecutable(program);
}

} // namespace

EditorCommand defaultEditorQuery() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // An empty program tells the caller there is nothing to run.
    if (xdgMime.isEmpty())
        return {};
    return EditorCommand{xdgMime, {QStringLiteral("query"), QStringLiteral("default"), kPlainText}};
}

std::vector<EditorCommand> textEditorCommands(const QString &path, const QStringList &asked) {
    std::vector<EditorCommand> commands;
    // Duplicates are compared after the program is resolved, so an editor reached both through its
    // desktop entry and as a fallback, with the same arguments, is listed once.
    auto add = [&commands](EditorCommand command) {
        command.program = findProgram(command.program);
        if (!command.program.isEmpty() &&
            std::find(commands.begin(), commands.end(), command) == commands.end())
            commands.push_back(command);
    };
    for (const QString &id : defaultTextApplications(asked)) {
        const QString file = desktopFile(id);
        QFile entry;
        // Ids with no entry, and entries that cannot be opened as regular files, are skipped.
        if (file.isEmpty() || !openRegularFile(file, entry).isEmpty())
            continue;
        const QString exec = desktopEntryExec(entry.read(1 << 20));
        if (exec.isEmpty())
            continue;
        if (std::optional<EditorCommand> command = commandFromExec(exec, path))
            add(*command);
    }
    for (const QString &editor : fallbackEditors())
        add(EditorCommand{editor, {path}});
    return commands;
}

} // namespace tilemint
