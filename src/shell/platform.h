#pragma once

#include <QString>

namespace tilemint {

// The window title, and the title of every message box.
inline const QString kWindowTitle = QStringLiteral("Tilemint");

// Everything the program asks of the desktop. QtPlatform serves the real program;
// tests use a scripted fake that answers from a queue and records every call.
class Platform {
public:
    enum class Icon { None, Information, Critical };
    enum class Answer { Ok, Cancel };
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Platform() = default;

    // A modal message box with an OK button, or OK and Cancel.
    virtual Answer message(const QString &text, const QString &title, Icon icon, bool okCancel) = 0;

    // Whether to save unsaved changes first: Save, Discard or Cancel.
    virtual SaveChoice askToSave(const QString &text, const QString &title) = 0;

    // The Open dialog, starting in the folder; an empty result means the user cancelled.
    virtual QString openFileName(const QString &filter, bool pathMustExist,
                                 const QString &folder) = 0;

    // The Save dialog, proposing the path (or starting in the folder it names); it asks
    // before replacing a file. Empty means cancelled.
    virtual QString saveFileName(const QString &filter, const QString &defaultSuffix,
                                 const QString &proposed) = 0;

    // The Import Image dialog: an existing file, starting in the folder. Empty means
    // cancelled.
    virtual QString openImageName(const QString &filter, const QString &folder) = 0;

    // The Export Image dialogs. First the scale, 1 to 16, of a width x height sprite's
    // image, proposing a scale; 0 means cancelled. Then the PNG file to write, proposing
    // the path (or starting in the folder it names); it asks before replacing a file.
    // Empty means cancelled.
    virtual int imageScale(int width, int height, int proposed) = 0;
    virtual QString saveImageName(const QString &proposed) = 0;

    // Starts the desktop's text editor on the file without waiting for it. The path is
    // passed as one argument, never through a shell. False when no editor could start.
    virtual bool startTextEditor(const QString &path) = 0;

    // The folder of the running program.
    virtual QString programFolder() const = 0;

    // The user's configuration folder for Tilemint (it may not exist yet).
    virtual QString configFolder() const = 0;
};

} // namespace tilemint
