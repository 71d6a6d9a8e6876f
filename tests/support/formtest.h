#pragma once

#include "shell/mainwindow.h"
#include "support/fakeplatform.h"
#include "support/testfiles.h"

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tilemint {

// The base of the tests that drive a whole window. Each test function gets a folder of
// its own, which is the program's folder (where the palettes are looked for), and a
// scripted platform; the window is made once the test has put its files in place. At
// the end no dialog may have been asked for that the test did not script, up to and
// including the window's own end.
class FormTest : public QObject {
protected:
    // Makes the folder and the platform; a failed check when no folder can be made.
    void startFolder() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        platform_ = std::make_unique<FakePlatform>();
        platform_->folder = dir_->path();
    }
    void makeForm() { form_ = std::make_unique<MainWindow>(*platform_); }
    // Ends the window, checks that nothing unscripted was asked, removes the folder.
    void finish() {
        form_.reset();
        if (platform_) {
            QVERIFY2(platform_->unexpected.isEmpty(),
                     qPrintable(platform_->unexpected.join(QStringLiteral(", "))));
        }
        platform_.reset();
        dir_.reset();
    }

    QString path(const QString &name) const { return dir_->filePath(name); }
    // The same palette text as both palette files in the folder.
    void writePalettes(const QByteArray &palette) {
        QVERIFY(testing::writeFile(path(QStringLiteral("colors.ini")), palette));
        QVERIFY(testing::writeFile(path(QStringLiteral("cColors.ini")), palette));
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<MainWindow> form_;
};

} // namespace tilemint
