// Help, About and Exit on the scripted platform.
#include "shell/colorpickerdialog.h"
#include "shell/mainwindow.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"
#include "support/testfiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace tilemint;
using namespace tilemint::testing;

namespace {} // namespace

// init gives every test a fresh temporary folder with a bin subfolder, a fake platform using it as
// the program folder, and a new main window. cleanup fails the test if the fake recorded any
// unexpected call.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        bin_ = dir_->filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin_));
        platform_ = std::make_unique<FakePlatform>();
        platform_->folder = bin_;
        platform_->config = dir_->filePath(QStringLiteral("config"));
        form_ = std::make_unique<MainWindow>(*platform_);
        // Replaces the program's end with a counter, so Exit and closing the window can be checked
        // without leaving the test's event loop.
        form_->endProgram = [this] { ++exits_; };
        exits_ = 0;
    }
    void cleanup() {
        // The window was given the platform by reference, so it is destroyed before the platform.
        form_.reset();
        QVERIFY2(platform_->unexpected.isEmpty(), qPrintable(platform_->unexpected.join(", ")));
        platform_.reset();
        dir_.reset();
    }

    void aboutBox() {
        form_->aboutAction->trigger();
        QCOMPARE(platform_->messages.size(), 1);
        const FakePlatform::Message &m = platform_->messages[0];
        QCOMPARE(m.title, QStringLiteral("About"));
        QCOMPARE(m.icon, Platform::Icon::Information);
        QCOMPARE(m.okCancel, false);
        QCOMPARE(m.text, QStringLiteral("Tilemint v1.3.5\n"
                                        "Written by the Tilemint developers\n"
                                        "Contact: see the README of the Tilemint project\n"
                                        "Web: see the README of the Tilemint project\n"
                                        "This program comes with no warranty of any kind."));
        // Lines in the About text are separated by "\n" only.
        QVERIFY(!m.text.contains(u'\r'));
    }

    void helpBesideTheProgram() {
        // Help files exist both beside the program and in share/tilemint; the one beside the
        // program wins.
        const QString beside = bin_ + QStringLiteral("/tilemint.hlp");
        writeBytes(beside, "help");
        writeBytes(dir_->filePath(QStringLiteral("share/tilemint/tilemint.hlp")), "installed");
        form_->helpContentsAction->trigger();
        // Every trigger starts another editor instead of reusing the first.
        form_->helpContentsAction->trigger(); // twice: two editors
        QCOMPARE(platform_->editorPaths, QStringList({beside, beside}));
        QVERIFY(platform_->messages.isEmpty());
    }

    void helpOfAnInstalledProgram() {
        const QString installed = dir_->filePath(QStringLiteral("share/tilemint/tilemint.hlp"));
        writeBytes(installed, "installed");
        form_->helpContentsAction->trigger();
        // The editor receives the installed file's path in cleaned form.
        QCOMPARE(platform_->editorPaths, QStringList{QDir::cleanPath(installed)});
        QVERIFY(platform_->messages.isEmpty());
    }

    void helpFileMissing() {
        // The editor is started on the usual place and reports the missing file itself.
        form_->helpContentsAction->trigger();
        // With no help file anywhere, the editor still gets the path beside the program and no
        // message appears.
        QCOMPARE(platform_->editorPaths, QStringList{bin_ + QStringLiteral("/tilemint.hlp")});
        QVERIFY(platform_->messages.isEmpty());
    }

    void helpWithoutAnEditor() {
        const QString beside = bin_ + QStringLiteral("/tilemint.hlp");
        writeBytes(beside, "help");
        // The fake now refuses to start an editor, so a single Critical message names the file
        // with native separators.
        platform_->editorStarts = false;
        form_->helpContentsAction->trigger();
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(platform_->messages[0].text,
                 QStringLiteral("No text editor could be started to show the help file %1.")
                     .arg(QDir::toNativeSeparators(beside)));
        QCOMPARE(platform_->messages[0].title, QStringLiteral("Tilemint"));
        QCOMPARE(platform_->messages[0].icon, Platform::Icon::Critical);
    }

    void exitWithThePickerOpen() {
        form_->backgroundColorAction->trigger(); // first run: the note, then the list
        ColorPickerDialog *p = form_->colorPicker;
        QVERIFY(p);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it itself.
        p->colorList->setCurrentIndex(4);
        emit p->colorList->activated(4);
        QCOMPARE(form_->backgroundColor(), standardColor(4));
        const int messages = int(platform_->messages.size());
        // The background is an unsaved change: Exit asks first, and Discard ends.
        platform_->saveChoices.enqueue(Platform::SaveChoice::Discard);
        form_->exitAction->trigger();
        QCOMPARE(exits_, 1);
        QCOMPARE(int(platform_->messages.size()), messages); // no other message
        QCOMPARE(platform_->saveQuestions.size(), 1);
        // Done did not run: the blank cells keep the old background colour.
        QCOMPARE(shownCell(*form_, 0).fillColor, standardColor(kWhite));
        // Exit leaves the picker dialog object in place.
        QCOMPARE(form_->colorPicker, p);
    }

    // Closing the main window runs the same end hook as Exit.
    void closingTheMainWindowExits() {
        form_->show();
        QVERIFY(form_->close());
        QCOMPARE(exits_, 1);
    }

    // Last, because it really leaves the running event loop.
    void exitLeavesTheEventLoop() {
        // This window keeps the default endProgram, so Exit must really leave the running loop.
        FakePlatform platform;
        platform.folder = bin_;
        MainWindow form(platform); // with the program's own Exit
        form.backgroundColorAction->trigger();
        QVERIFY(form.colorPicker);
        form.colorPicker->colorList->setCurrentIndex(4);
        emit form.colorPicker->colorList->activated(4);
        platform.saveChoices.enqueue(Platform::SaveChoice::Discard);
        QEventLoop loop;
        // Exit is triggered only once the loop below is running.
        QTimer::singleShot(0, &form, [&form] { form.exitAction->trigger(); });
        // If Exit never leaves the loop, the timer exits it with 2 after ten seconds and the
        // comparison with 0 fails.
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(2); }); // not left: fail
        QCOMPARE(loop.exec(), 0);
        QVERIFY(form.colorPicker);
        QCOMPARE(shownCell(form, 0).fillColor, standardColor(kWhite));
    }

private:
    // The fixtures live behind unique_ptr so that init and cleanup can build and destroy them
    // around every test.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<MainWindow> form_;
    QString bin_;
    // exits_ counts calls to the replaced endProgram.
    int exits_ = 0;
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
