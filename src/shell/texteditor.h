#pragma once

// Finding the desktop's text editor for a file: the user's default application for
// plain text, then common graphical editors on the PATH. A command is always a
// program and a list of arguments; nothing here goes through a shell.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tilemint {

struct EditorCommand {
    QString program;
    QStringList arguments;

    bool operator==(const EditorCommand &o) const {
        return program == o.program && arguments == o.arguments;
    }
};

// Splits the Exec value of a desktop entry into a program and its arguments, with the
// quoting and escapes desktop entries use, and puts path in place of the file field
// code (%f, %F, %u or %U) as one argument; without such a code the path goes last.
// Other field codes are dropped. Empty when the value names no program or is malformed.
std::optional<EditorCommand> commandFromExec(const QString &exec, const QString &path);

// The Exec value of a desktop entry's main group, with its string escapes undone.
// Empty when there is none, or when the entry runs in a terminal or is hidden.
QString desktopEntryExec(const QByteArray &contents);

// The desktop ids a mimeapps.list names as default applications for a MIME type.
QStringList defaultApplications(const QByteArray &mimeappsList, const QString &mimeType);

// Graphical editors tried, in this order, when no default application serves.
QStringList fallbackEditors();

// Every command that could show path in a text editor, best first: the desktop ids of
// `asked` (the desktop's own answer, when there is one), the default applications for
// text/plain that the mimeapps lists name, then the fallback editors found on the PATH.
// It reads a few small files and runs no program, so the window never waits for it.
std::vector<EditorCommand> textEditorCommands(const QString &path, const QStringList &asked = {});

// The program and arguments that ask the desktop for its default plain-text application
// (xdg-mime); an empty program when the desktop has no such tool.
EditorCommand defaultEditorQuery();

} // namespace tilemint
