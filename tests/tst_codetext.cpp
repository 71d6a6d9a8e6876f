// The code view's text widget: the cursor and the selection by keys and by mouse, Copy,
// the lines kept in place when the text changes, the highlighted span in sight.
#include "shell/codetext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QtTest>

using namespace tilemint;

namespace {

const QStringList kLines{
    QStringLiteral("unsigned char Csprite[]= {"),
    QStringLiteral("0x0F, 0x00, 0x1A,"),
    QStringLiteral("0x00, 0x2B, 0x00}"),
};

} // namespace

class TestCodeText : public QObject {
    Q_OBJECT
private slots:
    void keysMoveAndSelect_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys"); // key sequences, separated by blanks
        QTest::addColumn<int>("endLine");
        QTest::addColumn<int>("endColumn");
        QTest::addColumn<QString>("selected");
        QTest::newRow("right") << 1 << 0 << "Right Right" << 1 << 2 << "";
        QTest::newRow("right over the line break") << 0 << 26 << "Right" << 1 << 0 << "";
        QTest::newRow("left over the line break") << 1 << 0 << "Left" << 0 << 26 << "";
        QTest::newRow("down keeps the column") << 1 << 6 << "Down" << 2 << 6 << "";
        QTest::newRow("down to a shorter line")
            << 0 << 20 << "Down" << 1 << 17 << ""; // clamped to the line's end
        QTest::newRow("end") << 1 << 3 << "End" << 1 << 17 << "";
        QTest::newRow("home") << 1 << 9 << "Home" << 1 << 0 << "";
        QTest::newRow("ctrl+end") << 0 << 0 << "Ctrl+End" << 2 << 17 << "";
        QTest::newRow("shift+right selects")
            << 1 << 0 << "Shift+Right Shift+Right Shift+Right" << 1 << 3 << "0x0";
        QTest::newRow("shift+end selects the rest")
            << 1 << 6 << "Shift+End" << 1 << 17 << "0x00, 0x1A,";
        QTest::newRow("selection over lines")
            << 1 << 12 << "Shift+Down Shift+Home" << 2 << 0 << "0x1A,\n";
        QTest::newRow("selection backwards")
            << 2 << 4 << "Shift+Left Shift+Left Shift+Left Shift+Left" << 2 << 0 << "0x00";
        QTest::newRow("a move ends the selection") << 1 << 0 << "Shift+Right Right" << 1 << 2 << "";
        QTest::newRow("ctrl+right to the end of the word")
            << 1 << 0 << "Ctrl+Shift+Right" << 1 << 4 << "0x0F";
    }

    void keysMoveAndSelect() {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(int, endLine);
        QFETCH(int, endColumn);
        QFETCH(QString, selected);
        CodeText view;
        view.setLines(kLines);
        view.setCursor(line, column);
        for (const QString &key : keys.split(QLatin1Char(' '))) {
            const QKeySequence seq(key);
            QTest::keyClick(&view, Qt::Key(seq[0].key()), seq[0].keyboardModifiers());
        }
        QCOMPARE(view.cursorLine(), endLine);
        QCOMPARE(view.cursorColumn(), endColumn);
        QCOMPARE(view.selectedText(), selected);
    }

    void selectAllAndCopy() {
        CodeText view;
        view.setLines(kLines);
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QVERIFY(!view.copySelection()); // nothing selected: the clipboard keeps its text
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.selectedText(), kLines.join(QLatin1Char('\n')));
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kLines.join(QLatin1Char('\n')));
    }

    void mouseSelects() {
        CodeText view;
        view.resize(400, 200);
        view.setLines(kLines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // From the middle of "0x1A" on line 1 to the middle of "0x2B" on line 2.
        const QRect from = view.characterRect(1, 12);
        const QRect to = view.characterRect(2, 8);
        QWidget *vp = view.viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from.topLeft() + QPoint(1, 2));
        QCOMPARE(view.cursorLine(), 1);
        QCOMPARE(view.cursorColumn(), 12);
        QMouseEvent move(QEvent::MouseMove, to.topLeft() + QPoint(1, 2),
                         vp->mapToGlobal(to.topLeft() + QPoint(1, 2)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to.topLeft() + QPoint(1, 2));
        QCOMPARE(view.selectedText(), QStringLiteral("0x1A,\n0x00, 0x"));
        // A double click takes the word under the pointer.
        QTest::mouseDClick(vp, Qt::LeftButton, {}, view.characterRect(2, 7).center());
        QCOMPARE(view.selectedText(), QStringLiteral("0x2B"));
    }

    void changedTextKeepsCursorAndSelection() {
        CodeText view;
        view.setLines(kLines);
        view.setCursor(1, 6);
        view.setCursor(1, 10, true);
        QStringList changed = kLines;
        changed[1] = QStringLiteral("0x0F, 0x0C, 0x1A,");
        QSignalSpy moved(&view, &CodeText::cursorPositionChanged);
        view.setLines(changed);
        QCOMPARE(moved.count(), 0); // a change of the text is no move of the cursor
        QCOMPARE(view.selectedText(), QStringLiteral("0x0C"));
        // A shorter text clamps them into it.
        view.setLines({QStringLiteral("0x0F")});
        QCOMPARE(view.cursorLine(), 0);
        QCOMPARE(view.cursorColumn(), 4);
        QCOMPARE(view.text(), QStringLiteral("0x0F"));
        view.clear();
        QCOMPARE(view.text(), QString());
        QCOMPARE(view.selectedText(), QString());
    }

    void highlightIsBroughtIntoSight() {
        CodeText view;
        view.resize(120, 60);
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines.append(QStringLiteral("0x00, ").repeated(20));
        view.setLines(lines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        view.setHighlight(30, 96, 4);
        view.ensureVisible(30, 96, 4);
        const QRect r = view.characterRect(30, 96).united(view.characterRect(30, 99));
        QVERIFY2(view.viewport()->rect().contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(r.x())
                                                                     .arg(r.y())
                                                                     .arg(r.width())
                                                                     .arg(r.height())));
        // The cursor did not move.
        QCOMPARE(view.cursorLine(), 0);
        QCOMPARE(view.cursorColumn(), 0);
    }
};

QTEST_MAIN(TestCodeText)
#include "tst_codetext.moc"
