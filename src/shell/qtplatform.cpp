/*
 * Implements the Platform interface with Qt's stock dialogs and processes. Each dialog call builds
 * a modal dialog over parent_, which stays null until setParentWindow is called, runs it with
 * exec(), and maps the pressed button or chosen path to the interface's own answer types. An empty
 * string or a zero scale means the user backed out. startTextEditor owns one background QProcess
 * that asks the desktop for its default editor, and its finished handler fills editorAnswer_ for
 * later calls to use.
 */
#include "shell/qtplatform.h"

#include "shell/imagescaledialog.h"
#include "shell/texteditor.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace tilemint {

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() = default;

Platform::Answer QtPlatform::message(const QString &text, const QString &title, Icon icon,
                                     bool okCancel) {
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    if (okCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    // Every exec result other than Ok maps to Answer::Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

Platform::SaveChoice QtPlatform::askToSave(const QString &text, const QString &title) {
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Escape is the Cancel button, so Escape and any result other than Save or Discard both end as
    // SaveChoice::Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

QString QtPlatform::openFileName(const QString &filter, bool /*pathMustExist*/,
                                 const QString &folder) {
    // Qt's Open dialog accepts only an existing file.
    return QFileDialog::getOpenFileName(parent_, QStringLiteral("Open"), folder, filter);
}

QString QtPlatform::saveFileName(const QString &filter, const QString &defaultSuffix,
                                 const QString &proposed) {
    QFileDialog dialog(parent_, QStringLiteral("Save As"), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A rejected dialog or an empty selection gives an empty string. setDefaultSuffix adds the
    // suffix to a typed name that has none.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPlatform::openImageName(const QString &filter, const QString &folder) {
    return QFileDialog::getOpenFileName(parent_, QStringLiteral("Import Image"), folder, filter);
}

int QtPlatform::imageScale(int width, int height, int proposed) {
    ImageScaleDialog dialog(width, height, proposed, parent_);
    // A rejected dialog gives 0, so callers must read 0 as cancelled rather than as a scale.
    return dialog.exec() == QDialog::Accepted ? dialog.scale() : 0;
}

QString QtPlatform::saveImageName(const QString &proposed) {
    QFileDialog dialog(parent_, QStringLiteral("Export Image"), proposed,
                       QStringLiteral("PNG Images (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The filter and suffix are fixed, so a typed "sprite" comes back as "sprite.png".
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool QtPlatform::startTextEditor(const QString &path) {
    // The desktop is asked once, in the background; until it answers, the mimeapps
    // lists (which it reads too on most desktops) and the known editors serve.
    if (!editorQuery_) {
        // The process is created even when the desktop query has no program, so the desktop is
        // asked at most once per QtPlatform.
        editorQuery_ = std::make_unique<QProcess>();
        const EditorCommand query = defaultEditorQuery();
        if (!query.program.isEmpty()) {
            QProcess *process = editorQuery_.get();
            // The process is the connection's context and is owned by this object, so the
            // connection and the captured this end with it. Until finished fires, editorAnswer_
            // stays empty and only the fallbacks are tried.
            QObject::connect(process, &QProcess::finished, process, [this, process] {
                const QString id = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
                if (!id.isEmpty())
                    editorAnswer_ = QStringList{id};
            });
            process->start(query.program, query.arguments);
        }
    }
    // The path is one argument of its own; the editor is not waited for.
    for (const EditorCommand &command : textEditorCommands(path, editorAnswer_)) {
        // Candidates are tried in order, and the first that starts wins. If none start, the call
        // returns false.
        if (QProcess::startDetached(command.program, command.arguments))
            return true;
    }
    return false;
}

QString QtPlatform::programFolder() const {
    return QCoreApplication::applicationDirPath();
}

QString QtPlatform::configFolder() const {
    // writableLocation gives the path without creating the folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

} // namespace tilemint
