// The code view's text widget as the pane makes it (a read-only QPlainTextEdit): the cursor
// and the selection by keys and by mouse, Copy and Select All, the keys it claims from the
// window's shortcuts and the ones it leaves, the lines replaced in place when the text
// changes, the highlighted span brought into sight, and its text for a screen reader.
#include "shell/codeview.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace tilemint;

namespace {

const QStringList kLines{
    QStringLiteral("unsigned char Csprite[]= {"),
    QStringLiteral("0x0F, 0x00, 0x1A,"),
    QStringLiteral("0x00, 0x2B, 0x00}"),
};

// Each test gets its own parentless widget, owned by the returned pointer, filled through the same
// setCodeLines call the tests later use to change it.
std::unique_ptr<QPlainTextEdit> codeText(const QStringList &lines = kLines) {
    std::unique_ptr<QPlainTextEdit> text(makeCodeText());
    setCodeLines(*text, lines);
    return text;
}

// Adds the column to the start position of the given block and does no clamping, so a column equal
// to the line's length is its end, and anything beyond that runs on into the following text.
QTextCursor cursorAt(const QPlainTextEdit &text, int line, int column) {
    QTextCursor c(text.document()->findBlockByNumber(line));
    c.setPosition(c.position() + column);
    return c;
}

void placeCursor(QPlainTextEdit &text, int line, int column) {
    text.setTextCursor(cursorAt(text, line, column));
}

// Lines are counted from 0, as blocks of the document.
int cursorLine(const QPlainTextEdit &text) {
    return text.textCursor().blockNumber();
}

// The column is the offset inside the cursor's block, so 0 is the start of the line.
int cursorColumn(const QPlainTextEdit &text) {
    return text.textCursor().positionInBlock();
}

// The selection with its line breaks as "\n".
QString selectedText(const QPlainTextEdit &text) {
    // QTextCursor::selectedText separates lines with U+2029, so it is turned into "\n" to match
    // the joined kLines.
    return text.textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// The middle of the character at (line, column) in the viewport.
QPoint characterCentre(const QPlainTextEdit &text, int line, int column) {
    // The cursor rectangles before and after the character bound it, so halfway between their left
    // edges is its middle even when characters differ in width.
    const QRect left = text.cursorRect(cursorAt(text, line, column));
    const QRect right = text.cursorRect(cursorAt(text, line, column + 1));
    return QPoint((left.left() + right.left()) / 2, left.center().y());
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows of the slot with the
// same name.
class TestCodeText : public QObject {
    Q_OBJECT
private slots:
    // Typing "ab" and Delete into a read-only text must leave it exactly as set; the font check
    // accepts either the requested font's fixed-pitch flag or that of the font actually resolved.
    void madeReadOnlyAndNamed() {
        const auto text = codeText();
        QCOMPARE(text->objectName(), QStringLiteral("codeText"));
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(text->font().fixedPitch() || QFontInfo(text->font()).fixedPitch());
        placeCursor(*text, 1, 0);
        QTest::keyClicks(text.get(), QStringLiteral("ab"));
        QTest::keyClick(text.get(), Qt::Key_Delete);
        QCOMPARE(text->toPlainText(), kLines.join(QLatin1Char('\n')));
    }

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
        QTest::newRow("a move ends the selection") << 1 << 0 << "Shift+Right Right" << 1 << 1 << "";
        // The word ends before the comma, so "0x0F" counts as one word and the cursor stops at
        // column 4.
        QTest::newRow("ctrl+right to the end of the word")
            << 1 << 0 << "Ctrl+Shift+Right" << 1 << 4 << "0x0F";
        QTest::newRow("ctrl+shift+left takes a hex value")
            << 1 << 4 << "Ctrl+Shift+Left" << 1 << 0 << "0x0F";
    }

    // Every blank-separated entry is parsed as a QKeySequence, and its first combination is sent
    // as a single key click with its modifiers.
    void keysMoveAndSelect() {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(int, endLine);
        QFETCH(int, endColumn);
        QFETCH(QString, selected);
        const auto text = codeText();
        placeCursor(*text, line, column);
        for (const QString &key : keys.split(QLatin1Char(' '))) {
            const QKeySequence seq(key);
            QTest::keyClick(text.get(), Qt::Key(seq[0].key()), seq[0].keyboardModifiers());
        }
        QCOMPARE(cursorLine(*text), endLine);
        QCOMPARE(cursorColumn(*text), endColumn);
        QCOMPARE(selectedText(*text), selected);
    }

    // The clipboard is preset so that Ctrl+C with nothing selected can be seen to leave it
    // unchanged.
    void selectAllAndCopy() {
        const auto text = codeText();
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::keyClick(text.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept")); // nothing selected
        QTest::keyClick(text.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectedText(*text), kLines.join(QLatin1Char('\n')));
        QTest::keyClick(text.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kLines.join(QLatin1Char('\n')));
    }

    // In a window, the focused text takes the keys it moves, selects and copies with; every
    // other shortcut still reaches the window's actions.
    void claimsOnlyItsOwnKeys_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("claimed");
        QTest::newRow("Copy") << QKeySequence(QKeySequence::Copy) << true;
        QTest::newRow("Select All") << QKeySequence(QKeySequence::SelectAll) << true;
        QTest::newRow("Right") << QKeySequence(Qt::Key_Right) << true;
        QTest::newRow("Shift+Right") << QKeySequence(Qt::SHIFT | Qt::Key_Right) << true;
        QTest::newRow("Shift+Down") << QKeySequence(Qt::SHIFT | Qt::Key_Down) << true;
        QTest::newRow("Ctrl+Shift+Right")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right) << true;
        QTest::newRow("Ctrl+End") << QKeySequence(Qt::CTRL | Qt::Key_End) << true;
        QTest::newRow("Page Down") << QKeySequence(Qt::Key_PageDown) << true;
        QTest::newRow("Ctrl+E") << QKeySequence(Qt::CTRL | Qt::Key_E) << false;
        QTest::newRow("Ctrl+I") << QKeySequence(Qt::CTRL | Qt::Key_I) << false;
        QTest::newRow("Ctrl+R") << QKeySequence(Qt::CTRL | Qt::Key_R) << false;
        QTest::newRow("Ctrl+Shift+C") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) << false;
        QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z) << false;
        QTest::newRow("Shift+H") << QKeySequence(Qt::SHIFT | Qt::Key_H) << false;
        QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << false;
    }

    // The action on the window carries the shortcut; when the focused text takes the keys, the
    // action is not triggered, and when it leaves them the action fires exactly once.
    void claimsOnlyItsOwnKeys() {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, claimed);
        QMainWindow window;
        QPlainTextEdit *text = makeCodeText(&window);
        setCodeLines(*text, kLines);
        window.setCentralWidget(text);
        auto *action = new QAction(QStringLiteral("Act"), &window);
        action->setShortcut(keys);
        window.addAction(action);
        QSignalSpy triggered(action, &QAction::triggered);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        text->setFocus();
        QVERIFY(text->hasFocus());
        // The whole sequence is sent to the focused text widget, not to the window.
        QTest::keySequence(text, keys);
        QCOMPARE(triggered.count(), claimed ? 0 : 1);
    }

    // The widget must be shown and exposed so that cursor rectangles and mouse positions refer to
    // real layout.
    void mouseSelects() {
        const auto text = codeText();
        text->resize(400, 200);
        text->show();
        QVERIFY(QTest::qWaitForWindowExposed(text.get()));
        // From "0x1A" on line 1 to the middle of "0x2B" on line 2.
        const QPoint from = text->cursorRect(cursorAt(*text, 1, 12)).center();
        const QPoint to = text->cursorRect(cursorAt(*text, 2, 8)).center();
        QWidget *vp = text->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QCOMPARE(cursorLine(*text), 1);
        QCOMPARE(cursorColumn(*text), 12);
        // The move is sent with the left button held, so the viewport treats it as a drag that
        // extends the selection from the press point.
        QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        QCOMPARE(selectedText(*text), QStringLiteral("0x1A,\n0x00, 0x"));
        // Where the desktop has a primary selection, a selection made by mouse goes there.
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection())
            QCOMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("0x1A,\n0x00, 0x"));
        // A double click takes the word under the pointer: a whole hex value.
        QTest::mouseDClick(vp, Qt::LeftButton, {}, characterCentre(*text, 2, 7));
        QCOMPARE(selectedText(*text), QStringLiteral("0x2B"));
    }

    // Only the lines that changed are replaced, and in them only the changed characters:
    // the cursor and the selection keep their places, a shorter text clamps them into it.
    void changedTextKeepsCursorAndSelection() {
        const auto text = codeText();
        QTextCursor c = cursorAt(*text, 1, 6);
        c.setPosition(c.position() + 4, QTextCursor::KeepAnchor);
        text->setTextCursor(c);
        QStringList changed = kLines;
        changed[1] = QStringLiteral("0x0F, 0x0C, 0x1A,");
        // Collects every contentsChange of the document, so the test can check where and how much
        // the update touched.
        QList<QList<int>> edits; // position, removed, added
        connect(text->document(), &QTextDocument::contentsChange, this,
                [&edits](int at, int removed, int added) {
                    edits.append({at, removed, added});
                });
        setCodeLines(*text, changed);
        QCOMPARE(text->toPlainText(), changed.join(QLatin1Char('\n')));
        QCOMPARE(selectedText(*text), QStringLiteral("0x0C"));
        QCOMPARE(cursorLine(*text), 1);
        QCOMPARE(cursorColumn(*text), 10);
        // One character of line 1 was replaced, nothing else.
        const int line1 = text->document()->findBlockByNumber(1).position();
        for (const QList<int> &edit : edits) {
            QVERIFY(edit[0] >= line1 + 9);
            QVERIFY(edit[0] + std::max(edit[1], edit[2]) <= line1 + 11);
        }
        // The cursor on either end of the changed character stays in its column.
        for (int column : {9, 10}) {
            text->setTextCursor(cursorAt(*text, 1, column));
            changed[1][9] = changed[1][9] == QLatin1Char('C') ? QLatin1Char('D') : QLatin1Char('C');
            setCodeLines(*text, changed);
            QCOMPARE(cursorColumn(*text), column);
        }
        edits.clear();
        // After two toggles the text is back to the same lines, and setting identical lines must
        // not touch the document.
        setCodeLines(*text, changed); // the same text again: no edit at all
        QCOMPARE(edits.size(), 0);

        text->setTextCursor(cursorAt(*text, 2, 10));
        setCodeLines(*text, {QStringLiteral("0x0F")});
        QCOMPARE(cursorLine(*text), 0);
        QCOMPARE(cursorColumn(*text), 4);
        QCOMPARE(text->toPlainText(), QStringLiteral("0x0F"));
        // An empty list leaves an empty document, and no selection remains.
        setCodeLines(*text, {});
        QCOMPARE(text->toPlainText(), QString());
        QCOMPARE(selectedText(*text), QString());
    }

    // Lines added or removed anywhere: the text is right, and the lines around stay in place.
    void linesAddedAndRemoved_data() {
        // Each row sets the text to "from" and then changes it to "to".
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("from nothing") << QStringList() << abc;
        QTest::newRow("to nothing") << abc << QStringList();
        QTest::newRow("added at the end") << abc << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("added in the middle") << abc << QStringList{"a", "b", "x", "y", "c"};
        QTest::newRow("added at the start") << abc << QStringList{"x", "a", "b", "c"};
        QTest::newRow("removed at the end") << abc << QStringList{"a"};
        QTest::newRow("removed in the middle")
            << QStringList{"a", "b", "c", "d"} << QStringList{"a", "d"};
        QTest::newRow("removed at the start") << abc << QStringList{"c"};
        QTest::newRow("changed and added") << abc << QStringList{"a", "B", "x", "c"};
        QTest::newRow("changed and removed") << abc << QStringList{"A", "c"};
        QTest::newRow("empty lines") << QStringList{"", "a", ""} << QStringList{"", "", "a", ""};
        QTest::newRow("all changed") << abc << QStringList{"x", "y"};
    }

    void linesAddedAndRemoved() {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        const auto text = codeText(from);
        QCOMPARE(text->toPlainText(), from.join(QLatin1Char('\n')));
        setCodeLines(*text, to);
        QCOMPARE(text->toPlainText(), to.join(QLatin1Char('\n')));
        // A QTextDocument always holds at least one block, so an empty list still counts one.
        QCOMPARE(text->document()->blockCount(), std::max(1, int(to.size())));
    }

    // The scroll position stays through a change of the lines shown and of the lines out
    // of sight.
    void changedTextKeepsScroll() {
        // Sixty lines of 122 characters each, far wider and taller than the 160 x 120 widget, so
        // both scroll bars have room to move.
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines.append(QStringLiteral(" db ") +
                         QStringList(20, QStringLiteral("0x00")).join(", "));
        const auto text = codeText(lines);
        text->resize(160, 120);
        text->show();
        QVERIFY(QTest::qWaitForWindowExposed(text.get()));
        // The horizontal value may be clamped below 200, so the value actually reached is read
        // back and kept in h for the checks.
        text->verticalScrollBar()->setValue(30);
        text->horizontalScrollBar()->setValue(200);
        const int h = text->horizontalScrollBar()->value();
        QVERIFY(h > 0);
        for (int line : {0, 31, 59}) {
            lines[line].replace(4, 4, QStringLiteral("0x1F"));
            setCodeLines(*text, lines);
            // Pending layout and scroll updates run before the scroll bars are compared.
            QCoreApplication::processEvents();
            QCOMPARE(text->verticalScrollBar()->value(), 30);
            QCOMPARE(text->horizontalScrollBar()->value(), h);
        }
        QCOMPARE(text->toPlainText(), lines.join(QLatin1Char('\n')));
    }

    void highlightIsBroughtIntoSight() {
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines.append(QStringLiteral("0x00, ").repeated(20));
        const auto text = codeText(lines);
        text->resize(120, 60);
        text->show();
        QVERIFY(QTest::qWaitForWindowExposed(text.get()));
        QCOMPARE(text->verticalScrollBar()->value(), 0);
        bringIntoSight(*text, 30, 96, 4);
        const QRect r = text->cursorRect(cursorAt(*text, 30, 96))
                            .united(text->cursorRect(cursorAt(*text, 30, 100)));
        // On failure the message gives the span's rectangle in viewport coordinates.
        QVERIFY2(text->viewport()->rect().contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(r.x())
                                                                      .arg(r.y())
                                                                      .arg(r.width())
                                                                      .arg(r.height())));
        // Two lines above it where they fit.
        QCOMPARE(text->verticalScrollBar()->value(), 28);
        // The cursor did not move.
        QCOMPARE(cursorLine(*text), 0);
        QCOMPARE(cursorColumn(*text), 0);
    }

    // A screen reader gets the text, brought up to date with it, and the view's name.
    void textForAScreenReader() {
        const auto text = codeText();
        text->show();
        QVERIFY(QTest::qWaitForWindowExposed(text.get()));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(text.get());
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Code"));
        QVERIFY(a->state().readOnly);
        QAccessibleTextInterface *t = a->textInterface();
        QVERIFY(t);
        auto whole = [t] {
            // The accessible text also uses U+2029 between lines, so it is converted before being
            // compared with the joined lines.
            return t->text(0, t->characterCount()).replace(QChar::ParagraphSeparator, '\n');
        };
        QCOMPARE(whole(), kLines.join(QLatin1Char('\n')));
        QStringList changed = kLines;
        changed[2] = QStringLiteral("0x00, 0x2B, 0x3C}");
        setCodeLines(*text, changed);
        QCOMPARE(whole(), changed.join(QLatin1Char('\n')));
    }

    // A character the code font lacks is drawn from another font; the characters after it
    // are still found where they are drawn.
    void fontFallbackKeepsPositions() {
        // The two CJK characters sit between ASCII hex values, so the text after them depends on
        // the fallback font's widths.
        const QString line = QStringLiteral("db 0x0F ; \u4E2D\u6587 0x2B, 0x3C");
        const auto text = codeText({line});
        text->resize(400, 80);
        text->show();
        QVERIFY(QTest::qWaitForWindowExposed(text.get()));
        int previous = -1;
        // Cursor x positions must rise strictly at every column, and a hit test at each
        // character's middle must return that column or the next, as the hit may round to either
        // edge.
        for (int column = 0; column <= line.size(); ++column) {
            const QRect r = text->cursorRect(cursorAt(*text, 0, column));
            QVERIFY(r.left() > previous);
            previous = r.left();
            if (column < line.size()) {
                const QTextCursor hit = text->cursorForPosition(characterCentre(*text, 0, column));
                QVERIFY(hit.positionInBlock() == column || hit.positionInBlock() == column + 1);
            }
        }
    }
};

// Runs every test slot of TestCodeText under a test application object.
QTEST_MAIN(TestCodeText)
#include "tst_codetext.moc"
