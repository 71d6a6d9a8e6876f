// The Help menu and File > Exit.
#include "shell/mainwindow.h"

#include "spritefiles/textchannel.h"
#include "tilemint_version.h"

#include <QDir>
#include <QFileInfo>

namespace tilemint {

namespace {

const QString kHelpFileName = QStringLiteral("tilemint.hlp");

// The help file lies beside the program; an installed program finds it in the shared
// data folder next to its own. When neither holds it, the path beside the program is
// given to the editor, which reports the missing file itself.
QString helpFilePath(const QString &programFolder) {
    const QString beside = joinPath(programFolder, kHelpFileName);
    if (QFileInfo(beside).isFile())
        return beside;
    const QString installed = QDir::cleanPath(
        joinPath(programFolder, QStringLiteral("../share/tilemint/") + kHelpFileName));
    if (QFileInfo(installed).isFile())
        return installed;
    return beside;
}

} // namespace

void MainWindow::showHelp() {
    const QString path = helpFilePath(platform_.programFolder());
    if (!platform_.startTextEditor(path))
        platform_.message(QStringLiteral("No text editor could be started to show the help file "
                                         "%1.")
                              .arg(QDir::toNativeSeparators(path)),
                          kWindowTitle, Platform::Icon::Critical, false);
}

void MainWindow::showAbout() {
    const QStringList lines = {
        QStringLiteral("Tilemint v" TILEMINT_VERSION),
        QStringLiteral("Written by the Tilemint developers"),
        QStringLiteral("Contact: see the README of the Tilemint project"),
        QStringLiteral("Web: see the README of the Tilemint project"),
        QStringLiteral("This program comes with no warranty of any kind."),
    };
    platform_.message(lines.join(u'\n'), QStringLiteral("About"), Platform::Icon::Information,
                      false);
}

// Ends the program at once once unsaved changes are saved or discarded: no window's
// closing code runs (an open Color Picker disappears without its Done).
void MainWindow::exitProgram() {
    if (!maybeSave())
        return;
    if (endProgram)
        endProgram();
}

} // namespace tilemint
