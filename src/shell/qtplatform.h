#pragma once

#include "shell/platform.h"

#include <QStringList>

#include <memory>

class QProcess;
class QWidget;

namespace tilemint {

class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    // Dialogs are shown over the parent window, once it is set.
    void setParentWindow(QWidget *parent) { parent_ = parent; }

    Answer message(const QString &text, const QString &title, Icon icon, bool okCancel) override;
    SaveChoice askToSave(const QString &text, const QString &title) override;
    QString openFileName(const QString &filter, bool pathMustExist, const QString &folder) override;
    QString saveFileName(const QString &filter, const QString &defaultSuffix,
                         const QString &proposed) override;
    QString openImageName(const QString &filter, const QString &folder) override;
    int imageScale(int width, int height, int proposed) override;
    QString saveImageName(const QString &proposed) override;
    bool startTextEditor(const QString &path) override;
    QString programFolder() const override;
    QString configFolder() const override;

private:
    QWidget *parent_ = nullptr;
    // The desktop's answer for the default text editor: asked at the first need without
    // waiting, and used once it has come.
    std::unique_ptr<QProcess> editorQuery_;
    QStringList editorAnswer_;
};

} // namespace tilemint
