#pragma once

#include "shell/platform.h"

#include <QQueue>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tilemint {

// A scripted platform for tests: answers come from queues, every call is recorded.
// A call that finds no queued answer is recorded in `unexpected` and answered with
// Cancel / an empty path / failure, so a test never blocks on a dialog.
class FakePlatform : public Platform {
public:
    struct Message {
        QString text;
        QString title;
        Icon icon;
        bool okCancel;
    };

    // Scripted answers.
    QQueue<Answer> answers;
    QQueue<QString> openPaths;
    QQueue<QString> savePaths;
    QQueue<SaveChoice> saveChoices;
    QQueue<QString> importPaths;
    QQueue<int> scales;
    QQueue<QString> exportPaths;
    bool editorStarts = true;
    QString folder;
    QString config;

    // What was asked.
    QVector<Message> messages;
    QStringList openFilters;
    QStringList saveFilters;
    QStringList saveSuffixes;
    QVector<bool> openMustExist;
    QStringList openFolders;
    QStringList saveProposals;
    QStringList saveQuestions;
    QStringList saveTitles;
    QStringList importFilters;
    QStringList importFolders;
    QStringList scaleQuestions; // "width x height, proposing scale"
    QStringList exportProposals;
    QStringList editorPaths;
    QStringList unexpected;

    Answer message(const QString &text, const QString &title, Icon icon, bool okCancel) override;
    SaveChoice askToSave(const QString &text, const QString &title) override;
    QString openFileName(const QString &filter, bool pathMustExist,
                         const QString &folder = QString()) override;
    QString saveFileName(const QString &filter, const QString &defaultSuffix,
                         const QString &proposed = QString()) override;
    QString openImageName(const QString &filter, const QString &folder) override;
    int imageScale(int width, int height, int proposed) override;
    QString saveImageName(const QString &proposed) override;
    bool startTextEditor(const QString &path) override;
    QString programFolder() const override { return folder; }
    QString configFolder() const override { return config; }

    // The texts of all messages shown so far.
    QStringList messageTexts() const;
};

} // namespace tilemint
