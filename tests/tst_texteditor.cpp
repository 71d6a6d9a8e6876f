/*
 * Tests finding and launching a graphical text editor for a file without passing anything through
 * a shell. They cover turning a desktop entry's Exec line into a program and argument list,
 * reading desktop entries and mimeapps.list, and the built-in fallback list. The end-to-end tests
 * build a small desktop in a temporary folder: shell scripts in a bin folder, desktop files and
 * mimeapps.list, with PATH and the XDG variables pointed there. They then check the commands
 * found, that starting returns at once, and that FIFOs are skipped. These tests change
 * process-wide environment variables; only PATH is put back afterwards.
 */
#include "shell/qtplatform.h"
#include "shell/texteditor.h"
#include "support/specialfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <QtTest>

using namespace tilemint;

Q_DECLARE_METATYPE(EditorCommand)

class TestTextEditor : public QObject {
    Q_OBJECT
private slots:
    void exec_data();
    void exec();
    void execRefused_data();
    void execRefused();
    void desktopEntry_data();
    void desktopEntry();
    void mimeApps();
    void fallbacksAreGraphical();
    void findsDefaultEditorAndStartsIt();
    void slowDesktopIsNotWaitedFor();
    void fifoInTheDesktopFilesIsNotWaitedOn();
};

namespace {
// The path holds spaces, a semicolon, a command substitution and quotes; every expectation needs
// it as one untouched argument, with no splitting or expansion.
const QString kPath = QStringLiteral("/home/me/my sprites/ball; $(echo hi) 'x'.spr");
} // namespace

void TestTextEditor::exec_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // %f, %F, %u and %U are each replaced by the path as one whole argument.
    QTest::newRow("%f") << "gedit %f"
                        << "gedit" << QStringList{kPath};
    QTest::newRow("%U with option") << "gnome-text-editor --new-window %U"
                                    << "gnome-text-editor" << QStringList{"--new-window", kPath};
    QTest::newRow("%F") << "kate -b %F"
                        << "kate" << QStringList{"-b", kPath};
    QTest::newRow("%u") << "mousepad %u"
                        << "mousepad" << QStringList{kPath};
    // With no file code in the line, the path is appended as the last argument.
    QTest::newRow("no field code: path last") << "leafpad"
                                              << "leafpad" << QStringList{kPath};
    // The %i, %c and %k codes are removed with nothing put in their place.
    QTest::newRow("other codes dropped") << "geany %i %c %k %f"
                                         << "geany" << QStringList{kPath};
    // A code inside a word is replaced in place, keeping the prefix in the same argument.
    QTest::newRow("code inside an argument") << "editor --file=%f"
                                             << "editor" << QStringList{"--file=" + kPath};
    QTest::newRow("%% is a percent") << "editor --ratio=50%% %f"
                                     << "editor" << QStringList{"--ratio=50%", kPath};
    QTest::newRow("quoted program") << "\"/opt/my editor/bin/ed\" %f"
                                    << "/opt/my editor/bin/ed" << QStringList{kPath};
    // Inside double quotes, \" and \$ lose their backslash, so the quoted part becomes the single
    // argument echo "$x".
    QTest::newRow("escapes in quotes") << "sh -c \"echo \\\"\\$x\\\"\" %f"
                                       << "sh" << QStringList{"-c", "echo \"$x\"", kPath};
    QTest::newRow("extra blanks") << "  xed   %f  "
                                  << "xed" << QStringList{kPath};
    // The path is passed only once even when two file codes appear.
    QTest::newRow("path used once") << "ed %f %F"
                                    << "ed" << QStringList{kPath};
}

void TestTextEditor::exec() {
    QFETCH(QString, exec);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const std::optional<EditorCommand> command = commandFromExec(exec, kPath);
    QVERIFY(command.has_value());
    QCOMPARE(command->program, program);
    QCOMPARE(command->arguments, arguments);
}

void TestTextEditor::execRefused_data() {
    QTest::addColumn<QString>("exec");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("open quote") << "\"gedit %f";
    // A line that is only a code leaves no program to run, so it is refused.
    QTest::newRow("only a code") << "%f";
    // A code inside the program word itself is refused, not expanded.
    QTest::newRow("code in the program") << "ed%f --x";
}

void TestTextEditor::execRefused() {
    QFETCH(QString, exec);
    QVERIFY(!commandFromExec(exec, kPath).has_value());
}

void TestTextEditor::desktopEntry_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << QByteArray("[Desktop Entry]\nName=Text Editor\nExec=gedit %U\n"
                                         "Type=Application\n")
                           << "gedit %U";
    QTest::newRow("actions ignored")
        << QByteArray("[Desktop Entry]\nExec=kate -b %U\n\n[Desktop Action new]\nExec=kate -n\n")
        << "kate -b %U";
    QTest::newRow("string escapes")
        << QByteArray("[Desktop Entry]\nExec=my\\sed \"a\\\\\\\\b\"\n") << "my ed \"a\\\\b\"";
    // Terminal=true and Hidden=true both give an empty result, so such entries are not used.
    QTest::newRow("terminal editor")
        << QByteArray("[Desktop Entry]\nExec=vim %F\nTerminal=true\n") << "";
    QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=ed %F\nHidden=true\n") << "";
    QTest::newRow("crlf and comments")
        << QByteArray("# c\r\n[Desktop Entry]\r\nExec=xed %U\r\n") << "xed %U";
    // Exec counts only inside [Desktop Entry]; other groups are ignored.
    QTest::newRow("no main group") << QByteArray("[Other]\nExec=ed\n") << "";
}

void TestTextEditor::desktopEntry() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, exec);
    QCOMPARE(desktopEntryExec(contents), exec);
}

void TestTextEditor::mimeApps() {
    const QByteArray list("[Added Associations]\ntext/plain=geany.desktop;\n\n"
                          "[Default Applications]\ntext/html=firefox.desktop\n"
                          "text/plain=org.gnome.TextEditor.desktop;gedit.desktop;\n");
    // Only [Default Applications] is read, not [Added Associations]; its value is split at ';' in
    // order, dropping the empty piece after the last one.
    QCOMPARE(defaultApplications(list, QStringLiteral("text/plain")),
             (QStringList{"org.gnome.TextEditor.desktop", "gedit.desktop"}));
    QCOMPARE(defaultApplications(list, QStringLiteral("image/png")), QStringList());
}

void TestTextEditor::fallbacksAreGraphical() {
    const QStringList editors = fallbackEditors();
    for (const char *name : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma",
                             "xed", "featherpad", "geany", "leafpad"})
        QVERIFY2(editors.contains(QLatin1String(name)), name);
    // Terminal editors, generic openers and shells must not appear among the fallbacks.
    for (const char *name : {"vi", "vim", "nano", "emacs", "xdg-open", "sh"})
        QVERIFY2(!editors.contains(QLatin1String(name)), name);
}

namespace {
// Writes the text and adds the owner's execute permission; returns false if opening, a short write
// or changing permissions fails.
bool writeExecutable(const QString &path, const QByteArray &text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    f.close();
    return f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}
} // namespace

void TestTextEditor::findsDefaultEditorAndStartsIt() {
    // A desktop of its own: a default editor for text/plain named in mimeapps.list, its
    // desktop entry, and two editors on the PATH that record their arguments.
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *sub : {"bin", "share/applications", "config", "none"})
        QVERIFY(root.mkpath(QLatin1String(sub)));
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    // The script prints its $0, its argument count and each argument on separate lines, first to a
    // .tmp file and then moves it into place. The polling below never sees a half-written file.
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" \"$@\" > '" + out.toUtf8() +
                              ".tmp' && /bin/mv '" + out.toUtf8() + ".tmp' '" + out.toUtf8() +
                              "'\n";
    QVERIFY(writeExecutable(dir.filePath(QStringLiteral("bin/fake-editor")), script));
    QVERIFY(writeExecutable(dir.filePath(QStringLiteral("bin/gedit")), script));
    QFile entry(dir.filePath(QStringLiteral("share/applications/fake.desktop")));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Fake\nExec=fake-editor --flag %F\n");
    entry.close();
    QFile list(dir.filePath(QStringLiteral("config/mimeapps.list")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // missing.desktop does not exist, so the lookup must skip it and use fake.desktop.
    list.write("[Default Applications]\ntext/plain=missing.desktop;fake.desktop;\n");
    list.close();

    const QByteArray oldPath = qgetenv("PATH");
    // Only the temporary bin folder is on PATH, and the system data and config folders are
    // replaced by an empty one, so no real desktop settings are seen.
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("none")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("none")).toUtf8());

    // If the file name were ever run through a shell, $(touch pwned) would create a file that the
    // check below looks for.
    const QString file = dir.filePath(QStringLiteral("a b; $(touch pwned) 'c'.spr"));
    const std::vector<EditorCommand> commands = textEditorCommands(file);
    // The desktop default comes first; gedit follows as a fallback found on PATH, and both are
    // resolved to absolute paths.
    QCOMPARE(commands.size(), size_t(2));
    QCOMPARE(commands[0].program, dir.filePath(QStringLiteral("bin/fake-editor")));
    QCOMPARE(commands[0].arguments, (QStringList{"--flag", file}));
    QCOMPARE(commands[1].program, dir.filePath(QStringLiteral("bin/gedit")));
    QCOMPARE(commands[1].arguments, QStringList{file});

    // The real platform starts the first and does not wait for it.
    QtPlatform platform;
    QVERIFY(platform.startTextEditor(file));
    // The editor runs on its own, so the test polls for its output for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile args(out);
    QVERIFY(args.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = args.readAll().split('\n');
    QCOMPARE(lines.value(1), QByteArray("2"));
    QCOMPARE(QString::fromUtf8(lines.value(2)), QStringLiteral("--flag"));
    QCOMPARE(QString::fromUtf8(lines.value(3)), file);
    QVERIFY(!root.exists(QStringLiteral("pwned")));

    // With no editor anywhere, starting fails.
    qputenv("PATH", dir.filePath(QStringLiteral("none")).toUtf8());
    QVERIFY(!platform.startTextEditor(file));
    qputenv("PATH", oldPath);
}

void TestTextEditor::slowDesktopIsNotWaitedFor() {
    // The desktop's query takes seconds to answer: finding and starting an editor still
    // returns at once, so Help and With Notebook never freeze the window.
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *sub : {"bin", "none"})
        QVERIFY(root.mkpath(QLatin1String(sub)));
    // A fake xdg-mime that sleeps five seconds; the checks below still require each call to finish
    // in under one second.
    QVERIFY(writeExecutable(dir.filePath(QStringLiteral("bin/xdg-mime")),
                            "#!/bin/sh\nexec /bin/sleep 5\n"));
    const QString out = dir.filePath(QStringLiteral("started"));
    // This gedit only creates a marker file to show it was started.
    QVERIFY(writeExecutable(dir.filePath(QStringLiteral("bin/gedit")),
                            "#!/bin/sh\n: > '" + out.toUtf8() + "'\n"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toUtf8());
    // Empty XDG folders mean no desktop default, so gedit from PATH is the only command.
    for (const char *var : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        qputenv(var, dir.filePath(QStringLiteral("none")).toUtf8());

    const QString file = dir.filePath(QStringLiteral("a.spr"));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(textEditorCommands(file).size(), size_t(1));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    {
        QtPlatform platform;
        timer.restart();
        QVERIFY(platform.startTextEditor(file));
        // Two starts in a row together must still finish within the second.
        QVERIFY(platform.startTextEditor(file));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    }
    qputenv("PATH", oldPath);
}

void TestTextEditor::fifoInTheDesktopFilesIsNotWaitedOn() {
    // A FIFO where mimeapps.list or a desktop entry should be: passed over at once, the
    // editor found elsewhere.
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *sub : {"bin", "none", "config", "share/applications"})
        QVERIFY(root.mkpath(QLatin1String(sub)));
    QVERIFY(writeExecutable(dir.filePath(QStringLiteral("bin/gedit")), "#!/bin/sh\n"));
    const QString list = dir.filePath(QStringLiteral("config/mimeapps.list"));
    const QString entry = dir.filePath(QStringLiteral("share/applications/fifo.desktop"));
    const QString otherList = dir.filePath(QStringLiteral("share/applications/mimeapps.list"));
    // FIFOs stand where the config mimeapps.list and a desktop entry would be. A plain
    // mimeapps.list under share/applications names fifo.desktop, so the lookup does reach that
    // FIFO.
    QVERIFY(testing::makeInput(list, testing::Special::Fifo));
    QVERIFY(testing::makeInput(entry, testing::Special::Fifo));
    QVERIFY(testing::makeInput(otherList, testing::Special::Plain,
                               "[Default Applications]\ntext/plain=fifo.desktop;\n"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    for (const char *var : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        qputenv(var, dir.filePath(QStringLiteral("none")).toUtf8());

    // Each watch tracks its FIFO while the editor lookup runs; the test requires readerWaited() to
    // stay false for both.
    const testing::FifoWatch watchList(list);
    const testing::FifoWatch watchEntry(entry);
    const std::vector<EditorCommand> commands =
        textEditorCommands(dir.filePath(QStringLiteral("a.spr")));
    QVERIFY(!watchList.readerWaited());
    QVERIFY(!watchEntry.readerWaited());
    // With the FIFO entry passed over, gedit from PATH is the only command left.
    QCOMPARE(commands.size(), size_t(1));
    QCOMPARE(commands[0].program, dir.filePath(QStringLiteral("bin/gedit")));
    qputenv("PATH", oldPath);
}

QTEST_GUILESS_MAIN(TestTextEditor)
#include "tst_texteditor.moc"
