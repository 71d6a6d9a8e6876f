#pragma once

#include <QString>

namespace tilemint {

// Everything the program asks of the desktop. QtPlatform serves the real program;
// tests use a scripted fake that answers from a queue and records every call.
class Platform {
public:
    enum class Icon { None, Information, Critical };
    enum class Answer { Ok, Cancel };

    virtual ~Platform() = default;

    // A modal message box with an OK button, or OK and Cancel.
    virtual Answer message(const QString &text, const QString &title, Icon icon, bool okCancel) = 0;

    // The Open dialog; an empty result means the user cancelled.
    virtual QString openFileName(const QString &filter, bool pathMustExist) = 0;

    // The Save dialog; it asks before replacing a file. Empty means cancelled.
    virtual QString saveFileName(const QString &filter, const QString &defaultSuffix) = 0;

    // Starts the desktop's text editor on the file without waiting for it. The path is
    // passed as one argument, never through a shell. False when no editor could start.
    virtual bool startTextEditor(const QString &path) = 0;

    // The folder of the running program.
    virtual QString programFolder() const = 0;

    // The user's configuration folder for Tilemint (it may not exist yet).
    virtual QString configFolder() const = 0;
};

} // namespace tilemint
