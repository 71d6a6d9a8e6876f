#pragma once

#include "shell/platform.h"

class QWidget;

namespace tilemint {

class QtPlatform : public Platform {
public:
    // Dialogs are shown over the parent window, once it is set.
    void setParentWindow(QWidget *parent) { parent_ = parent; }

    Answer message(const QString &text, const QString &title, Icon icon, bool okCancel) override;
    QString openFileName(const QString &filter, bool pathMustExist) override;
    QString saveFileName(const QString &filter, const QString &defaultSuffix) override;
    bool startTextEditor(const QString &path) override;
    QString programFolder() const override;
    QString configFolder() const override;

private:
    QWidget *parent_ = nullptr;
};

} // namespace tilemint
