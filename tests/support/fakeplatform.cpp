/*
 * Answers each platform call from scripted queues while recording what was asked. Each call first
 * appends its arguments to the matching list, then takes the next answer from its queue. When that
 * queue is empty, the call logs its name (for messages and save questions, with their text) in
 * unexpected and answers Cancel, an empty string or 0. A test can then fail on any dialog it did
 * not script. The test fills the queues before the code under test runs.
 */
#include "support/fakeplatform.h"

namespace tilemint {

Platform::Answer FakePlatform::message(const QString &text, const QString &title, Icon icon,
                                       bool okCancel) {
    messages.append({text, title, icon, okCancel});
    // A plain OK message consumes no queued answer, so only OK/Cancel questions use up entries in
    // answers.
    if (!okCancel)
        return Answer::Ok;
    if (answers.isEmpty()) {
        unexpected.append(QStringLiteral("message: ") + text);
        return Answer::Cancel;
    }
    return answers.dequeue();
}

Platform::SaveChoice FakePlatform::askToSave(const QString &text, const QString &title) {
    saveQuestions.append(text);
    saveTitles.append(title);
    if (saveChoices.isEmpty()) {
        unexpected.append(QStringLiteral("askToSave: ") + text);
        return SaveChoice::Cancel;
    }
    return saveChoices.dequeue();
}

QString FakePlatform::openFileName(const QString &filter, bool pathMustExist,
                                   const QString &folder) {
    openFilters.append(filter);
    openFolders.append(folder);
    openMustExist.append(pathMustExist);
    if (openPaths.isEmpty()) {
        unexpected.append(QStringLiteral("openFileName"));
        return QString();
    }
    return openPaths.dequeue();
}

QString FakePlatform::saveFileName(const QString &filter, const QString &defaultSuffix,
                                   const QString &proposed) {
    saveFilters.append(filter);
    saveProposals.append(proposed);
    saveSuffixes.append(defaultSuffix);
    if (savePaths.isEmpty()) {
        unexpected.append(QStringLiteral("saveFileName"));
        return QString();
    }
    return savePaths.dequeue();
}

QString FakePlatform::openImageName(const QString &filter, const QString &folder) {
    importFilters.append(filter);
    importFolders.append(folder);
    if (importPaths.isEmpty()) {
        unexpected.append(QStringLiteral("openImageName"));
        return QString();
    }
    return importPaths.dequeue();
}

// The request is stored as one formatted line, e.g. width 64, height 32, proposed 2 gives "64 x
// 32, proposing 2".
int FakePlatform::imageScale(int width, int height, int proposed) {
    scaleQuestions.append(
        QStringLiteral("%1 x %2, proposing %3").arg(width).arg(height).arg(proposed));
    if (scales.isEmpty()) {
        unexpected.append(QStringLiteral("imageScale"));
        return 0;
    }
    return scales.dequeue();
}

QString FakePlatform::saveImageName(const QString &proposed) {
    exportProposals.append(proposed);
    if (exportPaths.isEmpty()) {
        unexpected.append(QStringLiteral("saveImageName"));
        return QString();
    }
    return exportPaths.dequeue();
}

bool FakePlatform::startTextEditor(const QString &path) {
    editorPaths.append(path);
    // Not a queue: every call gets the same editorStarts value, and no call counts as unexpected.
    return editorStarts;
}

QStringList FakePlatform::messageTexts() const {
    QStringList texts;
    for (const Message &m : messages)
        texts.append(m.text);
    return texts;
}

} // namespace tilemint
