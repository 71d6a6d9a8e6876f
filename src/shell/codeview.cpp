#include "shell/codeview.h"

#include "canvas/colors.h"
#include "document/spritedocument.h"
#include "document/spritefile.h"
#include "shell/spriteframe.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace tilemint {

namespace {

// The code's font: the desktop's fixed-width font. Where that is the generic
// "monospace" of a plain X11 session, the face fontconfig would choose for it is named
// at once, which spares a font substitution while the pane first shows. The code is
// plain ASCII, so it is laid out without a text shaper, and unhinted: hinting each
// glyph costs more than it gives at this size.
QFont codeFont() {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (fixed.family().compare(QLatin1String("monospace"), Qt::CaseInsensitive) == 0) {
        fixed.setFamily(QStringLiteral("DejaVu Sans Mono"));
        fixed.setStyleHint(QFont::Monospace);
    }
    fixed.setPointSize(9);
    fixed.setStyleStrategy(QFont::PreferNoShaping);
    fixed.setHintingPreference(QFont::PreferNoHinting);
    return fixed;
}

// The keys that move the cursor, each with its selecting twin.
struct Move {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
};
constexpr Move kMoves[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
};

// A read-only QPlainTextEdit claims no key before the window's shortcuts; this claims the
// ones the code text answers, and no other.
class CodeTextKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            // Claimed or not, the text's own handling never sees it: a read-only text
            // would claim Ctrl+E (the end of a line under X11) before Export Image.
            event->setAccepted(isOwnKey(static_cast<QKeyEvent *>(event)));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isOwnKey(const QKeyEvent *e) {
        if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll))
            return true;
        // Some platforms also move the cursor with Ctrl and a letter (Ctrl+E to the end of
        // a line under X11): those letters are the window's shortcuts (Export Image).
        if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A &&
            e->key() <= Qt::Key_Z)
            return false;
        return std::any_of(std::begin(kMoves), std::end(kMoves), [e](const Move &m) {
            return e->matches(m.move) || e->matches(m.select);
        });
    }
};

// The characters of `from` that `to` changes: the first, and how many at the end stay.
void changedPart(const QString &from, const QString &to, int *start, int *keptAtEnd) {
    const int shorter = int(std::min(from.size(), to.size()));
    int a = 0;
    while (a < shorter && from[a] == to[a])
        ++a;
    int b = 0;
    while (b < shorter - a && from[from.size() - 1 - b] == to[to.size() - 1 - b])
        ++b;
    *start = a;
    *keptAtEnd = b;
}

} // namespace

QPlainTextEdit *makeCodeText(QWidget *parent) {
    auto *text = new QPlainTextEdit(parent);
    text->setObjectName(QStringLiteral("codeText"));
    text->setAccessibleName(QStringLiteral("Code"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setUndoRedoEnabled(false);
    text->setFont(codeFont());
    text->installEventFilter(new CodeTextKeys(text));
    return text;
}

void setCodeLines(QPlainTextEdit &text, const QStringList &lines) {
    QTextDocument *doc = text.document();
    if (doc->isEmpty()) {
        // Nothing shown, so no cursor, selection or scroll to keep: the text starts at its top.
        text.setPlainText(lines.join(QLatin1Char('\n')));
        return;
    }
    QStringList shown;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        shown.append(b.text());
    // A document holds at least one line, maybe empty.
    const QStringList wanted = lines.isEmpty() ? QStringList{QString()} : lines;
    const int oldCount = int(shown.size());
    const int newCount = int(wanted.size());
    // The lines alike at the start and at the end stay untouched.
    int first = 0;
    while (first < oldCount && first < newCount && shown[first] == wanted[first])
        ++first;
    if (first == oldCount && first == newCount)
        return;
    int tail = 0;
    while (tail < oldCount - first && tail < newCount - first &&
           shown[oldCount - 1 - tail] == wanted[newCount - 1 - tail])
        ++tail;
    const int oldEnd = oldCount - tail;
    const int newEnd = newCount - tail;
    const int paired = std::min(oldEnd, newEnd) - first;

    QTextCursor c(doc);
    c.beginEditBlock();
    // A line in the place of a line: only its changed characters are replaced, the new
    // ones put in after the old before these go, so a cursor or a selection at either end
    // of them keeps its column.
    for (int i = first; i < first + paired; ++i) {
        if (shown[i] == wanted[i])
            continue;
        int start = 0;
        int kept = 0;
        changedPart(shown[i], wanted[i], &start, &kept);
        const int at = doc->findBlockByNumber(i).position();
        const int oldStop = at + int(shown[i].size()) - kept;
        c.setPosition(oldStop);
        c.insertText(wanted[i].mid(start, wanted[i].size() - start - kept));
        c.setPosition(at + start);
        c.setPosition(oldStop, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    if (newEnd > oldEnd) {
        // Lines added: before the untouched end, or after the last line.
        const QString added = wanted.mid(oldEnd, newEnd - oldEnd).join(QLatin1Char('\n'));
        if (oldEnd < oldCount) {
            c.setPosition(doc->findBlockByNumber(oldEnd).position());
            c.insertText(added + QLatin1Char('\n'));
        } else {
            c.setPosition(doc->characterCount() - 1);
            c.insertText(QLatin1Char('\n') + added);
        }
    } else if (oldEnd > newEnd) {
        // Lines gone [newEnd, oldEnd), with the line break before them (or, at the start,
        // the one after them: the untouched end follows).
        const QTextBlock last = doc->findBlockByNumber(oldEnd - 1);
        if (newEnd > 0) {
            const QTextBlock before = doc->findBlockByNumber(newEnd - 1);
            c.setPosition(before.position() + before.length() - 1);
            c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        } else {
            c.setPosition(0);
            c.setPosition(last.next().position(), QTextCursor::KeepAnchor);
        }
        c.removeSelectedText();
    }
    c.endEditBlock();
}

void bringIntoSight(QPlainTextEdit &text, int line, int column, int length) {
    const QTextBlock block = text.document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    const int end = block.length() - 1;
    QTextCursor c(block);
    c.setPosition(block.position() + std::clamp(column, 0, end));
    QRect r = text.cursorRect(c);
    c.setPosition(block.position() + std::clamp(column + length, 0, end));
    r = r.united(text.cursorRect(c));
    const QRect view = text.viewport()->rect();
    QScrollBar *h = text.horizontalScrollBar();
    if (r.left() < view.left())
        h->setValue(h->value() + r.left() - view.left() - 8);
    else if (r.right() > view.right())
        h->setValue(h->value() + r.right() - view.right() + 8);
    // Unwrapped, the vertical bar counts lines.
    if (r.top() < view.top() || r.bottom() > view.bottom()) {
        const int shown = std::max(1, view.height() / std::max(1, r.height()));
        text.verticalScrollBar()->setValue(std::max({0, line - 2, line - shown + 1}));
    }
}

CodeView::CodeView(const SpriteDocument &document, CodeSources sources, SpriteFrame *grid,
                   QWidget *parent)
    : QWidget(parent), document_(document), sources_(std::move(sources)), grid_(grid) {
    setObjectName(QStringLiteral("codeView"));
    // The text follows every change of the document, made once per burst of changes.
    connect(&document_, &SpriteDocument::cellsChanged, this, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::sizeChanged, this, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::modeChanged, this, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::colorsChanged, this, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::fileChanged, this, &CodeView::scheduleUpdate);
    // The tooltip of a cell works with the pane hidden too.
    if (grid_)
        grid_->installEventFilter(this);
}

void CodeView::releaseGrid() {
    if (grid_)
        grid_->removeEventFilter(this);
    grid_ = nullptr;
}

void CodeView::setGridTracking(bool on) {
    if (grid_)
        grid_->setMouseTracking(on);
}

void CodeView::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    // The controls, the palette and the text come right after the window's first paint,
    // so they never hold up its first appearance.
    if (!readyAsked_) {
        readyAsked_ = true;
        QTimer::singleShot(0, this, &CodeView::ensureReady);
    }
}

void CodeView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (isReady()) {
        setGridTracking(true);
        if (dirty_)
            updateNow();
    }
}

void CodeView::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // Without the text, a marked cell would point at nothing.
    if (!isReady() || !isHidden())
        return;
    setGridTracking(false);
    hoverRow_ = hoverColumn_ = -1;
    markCell(-1, -1);
}

void CodeView::ensureReady() {
    if (isReady())
        return;
    readyAsked_ = true;
    // The title keeps the window's font: a bold face would be one more font file and font
    // engine to load before the pane first shows.
    auto *title = new QLabel(QStringLiteral("Code"), this);
    copy_ = new QPushButton(QStringLiteral("Copy"), this);
    copy_->setToolTip(QStringLiteral("Copy the code to the clipboard (Ctrl+Shift+C)"));
    copy_->setFocusPolicy(Qt::NoFocus);
    connect(copy_, &QPushButton::clicked, this, [this] { copyToClipboard(); });

    text_ = makeCodeText(this);
    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] { cursorMoved(); });

    reason_ = new QLabel(this);
    reason_->setWordWrap(true);
    reason_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    reason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reason_->hide();
    notes_ = new QLabel(this);
    notes_->setWordWrap(true);
    notes_->hide();

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(copy_);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->addLayout(top);
    box->addWidget(text_, 1);
    box->addWidget(reason_, 1);
    box->addWidget(notes_);
    // Shown now rather than by the layout's queued show, so the pane is laid out once:
    // a control shown later lays its row out again, and paints it twice.
    title->show();
    copy_->show();

    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { paletteChanged(); });
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { paletteChanged(); });

    if (!isHidden())
        setGridTracking(true);
    dirty_ = true;
    updateNow();
}

void CodeView::scheduleUpdate() {
    dirty_ = true;
    if (!isReady() || isHidden() || pending_)
        return;
    pending_ = true;
    // A queued call runs before the window's next repaint, which Qt posts at a lower
    // priority, and after the rest of the change that asked for it.
    QMetaObject::invokeMethod(this, &CodeView::updateNow, Qt::QueuedConnection);
}

void CodeView::paletteChanged() {
    palette_.loaded = false;
    scheduleUpdate();
}

void CodeView::updateNow() {
    pending_ = false;
    if (!isReady() || !dirty_)
        return;
    dirty_ = false;
    const SpriteCode code = currentCode();
    if (code.ok())
        showCode(code);
    else
        showReason(QStringLiteral("No code to show: %1").arg(code.error));
}

const CodeView::PaletteCache &CodeView::palette(OutputMode mode) {
    const QString path = sources_.palettes.pathOf(mode);
    // Until the pane is made nothing watches the files, so a tooltip reads them anew.
    if (palette_.loaded && palette_.path == path && watcher_)
        return palette_;
    PaletteCache p;
    p.loaded = true;
    p.path = path;
    const Result<QList<PalettePair>> pairs = readPaletteFile(path, &p.state);
    if (pairs) {
        for (const PalettePair &pair : *pairs)
            p.names.append(pair.name);
        p.values = paletteValueTable(*pairs);
    } else if (p.state == PaletteState::Missing) {
        p.error = QStringLiteral("the palette file %1 is missing. Options > ForeColor Picker "
                                 "creates it.")
                      .arg(QDir::toNativeSeparators(path));
    } else {
        p.error = QDir::toNativeSeparators(pairs.error());
    }
    palette_ = p;
    if (watcher_)
        watchPalette(path);
    return palette_;
}

void CodeView::watchPalette(const QString &path) {
    const QStringList old = watcher_->files() + watcher_->directories();
    if (!old.isEmpty())
        watcher_->removePaths(old);
    // The folder tells of a palette made, replaced or removed; the file of one changed
    // in place.
    QStringList paths{QFileInfo(path).absolutePath()};
    const QString folder = sources_.palettes.folderPath();
    if (!folder.isEmpty())
        paths.append(folder);
    if (QFileInfo::exists(path))
        paths.append(path);
    paths.removeDuplicates();
    watcher_->addPaths(paths);
}

SpriteCode CodeView::currentCode() {
    const Sprite &s = document_.sprite();
    const OutputSettings settings =
        sources_.outputSettings ? sources_.outputSettings(document_.filePath()) : OutputSettings();
    if (s.mode == OutputMode::Z80)
        return buildSpriteCode(s, OutputMode::Z80, {}, settings);
    const PaletteCache &p = palette(s.mode);
    if (!p.error.isEmpty()) {
        SpriteCode failed;
        failed.error = p.error;
        return failed;
    }
    return buildSpriteCode(s, s.mode, p.values, settings);
}

bool CodeView::copyToClipboard() {
    const SpriteCode code = currentCode();
    if (!code.ok())
        return false;
    QGuiApplication::clipboard()->setText(code.lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return true;
}

QString CodeView::shownText() const {
    return text_ && !text_->isHidden() ? text_->toPlainText() : QString();
}

QString CodeView::shownReason() const {
    return reason_ && !reason_->isHidden() ? reason_->text() : QString();
}

QString CodeView::shownNotes() const {
    return notes_ && !notes_->isHidden() ? notes_->text() : QString();
}

void CodeView::showCode(const SpriteCode &code) {
    reason_->hide();
    text_->show();
    copy_->setEnabled(true);
    replacing_ = true;
    setCodeLines(*text_, code.lines);
    replacing_ = false;
    // What Save would tell after writing this text (a value its type cannot hold).
    notes_->setText(code.notes.join(QLatin1Char('\n')));
    notes_->setVisible(!code.notes.isEmpty());
    code_ = code;
    applyHighlight(false);
}

void CodeView::showReason(const QString &reason) {
    text_->hide();
    replacing_ = true;
    text_->clear();
    replacing_ = false;
    reason_->setText(reason);
    reason_->show();
    notes_->hide();
    copy_->setEnabled(false);
    code_ = SpriteCode();
    highlight_ = CellSpan{0, 0, 0};
    markCell(-1, -1);
}

// --- cell and code -----------------------------------------------------------------------

void CodeView::highlightCell(int row, int column) {
    if (row == hoverRow_ && column == hoverColumn_)
        return;
    hoverRow_ = row;
    hoverColumn_ = column;
    applyHighlight(true);
}

void CodeView::applyHighlight(bool scrollTo) {
    if (!isReady())
        return;
    // A cell has a place in the text shown.
    auto placed = [this](int row, int column) {
        return code_.ok() && row >= 0 && column >= 0 && column < code_.width &&
               size_t(row * code_.width + column) < code_.spans.size();
    };
    if (markedRow_ >= 0 && !placed(markedRow_, markedColumn_))
        markCell(-1, -1); // the cell left the sprite
    const int row = hoverRow_ >= 0 ? hoverRow_ : markedRow_;
    const int column = hoverRow_ >= 0 ? hoverColumn_ : markedColumn_;
    const bool known = placed(row, column);
    highlight_ = CellSpan{0, 0, 0};
    QList<QTextEdit::ExtraSelection> selections;
    if (known) {
        highlight_ = code_.span(row, column);
        const QTextBlock block = text_->document()->findBlockByNumber(highlight_.line);
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.cursor.setPosition(block.position() + highlight_.column);
        mark.cursor.setPosition(block.position() + highlight_.column + highlight_.length,
                                QTextCursor::KeepAnchor);
        mark.format.setBackground(QColor(0xFF, 0xD8, 0x4D));
        mark.format.setForeground(QColor(Qt::black));
        selections.append(mark);
        // Brings the value into sight without moving the text cursor.
        if (scrollTo)
            bringIntoSight(*text_, highlight_.line, highlight_.column, highlight_.length);
    }
    text_->setExtraSelections(selections);
}

void CodeView::placeCursor(int line, int column) {
    if (!isReady())
        return;
    const QTextBlock block = text_->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor c(block);
    c.setPosition(block.position() + std::clamp(column, 0, block.length() - 1));
    text_->setTextCursor(c);
}

void CodeView::cursorMoved() {
    if (replacing_ || !code_.ok())
        return;
    const QTextCursor cursor = text_->textCursor();
    const int line = cursor.blockNumber();
    const int column = cursor.positionInBlock();
    // The cell whose value holds the cursor; else the value before it on its line (the
    // cursor is on a separator), else the line's first value (it is on the directive).
    int found = -1;
    int before = -1;
    int first = -1;
    for (size_t i = 0; i < code_.spans.size() && found < 0; ++i) {
        const CellSpan &s = code_.spans[i];
        if (s.line != line)
            continue;
        if (column >= s.column && column < s.column + s.length)
            found = int(i);
        else if (s.column + s.length <= column &&
                 (before < 0 || code_.spans[size_t(before)].column < s.column))
            before = int(i);
        else if (s.column > column && (first < 0 || code_.spans[size_t(first)].column > s.column))
            first = int(i);
    }
    if (found < 0)
        found = before >= 0 ? before : first;
    if (found >= 0) {
        markCell(found / code_.width, found % code_.width);
        applyHighlight(false);
        return;
    }
    markCell(-1, -1);
    applyHighlight(false);
}

void CodeView::markCell(int row, int column) {
    markedRow_ = row;
    markedColumn_ = column;
    emit markedCellChanged(row < 0 ? -1 : Sprite::indexOf(row, column));
}

bool CodeView::cellAt(const QPointF &p, int *row, int *column) const {
    if (!grid_)
        return false;
    const CellsUnder hit = grid_->cellsUnder(float(p.x()), float(p.y()));
    const Sprite &s = document_.sprite();
    for (int k = 0; k < hit.count; ++k) {
        const int r = hit.cells[k] / Sprite::kMaxSize;
        const int c = hit.cells[k] % Sprite::kMaxSize;
        if (s.inside(r, c)) {
            *row = r;
            *column = c;
            return true;
        }
    }
    return false;
}

QString CodeView::cellToolTip(int row, int column) {
    const Sprite &s = document_.sprite();
    if (!s.inside(row, column))
        return QString();
    const int color = s.at(row, column).color;
    const QString where = QStringLiteral("Row %1, column %2").arg(row + 1).arg(column + 1);
    if (s.mode == OutputMode::Z80) {
        const QString name = QString::fromLatin1(standardColorName(color));
        const SpriteCode code = isReady() && code_.ok() && !isHidden() ? code_ : currentCode();
        if (!code.ok() || size_t(row * code.width + column) >= code.spans.size())
            return QStringLiteral("%1: %2").arg(where, name);
        const CellSpan &span = code.span(row, column);
        return QStringLiteral("%1: %2, bit %3")
            .arg(where, name, code.lines[span.line].mid(span.column, span.length));
    }
    const PaletteCache &p = palette(s.mode);
    const QString name =
        color < p.names.size() ? p.names[color] : QString::fromLatin1(standardColorName(color));
    const QString value = color < p.values.size() && !p.values[color].isEmpty()
                              ? p.values[color]
                              : QStringLiteral("no palette value");
    return QStringLiteral("%1: %2, %3").arg(where, name, value);
}

bool CodeView::eventFilter(QObject *watched, QEvent *event) {
    if (!grid_ || watched != grid_)
        return QWidget::eventFilter(watched, event);
    int row = -1;
    int column = -1;
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Pointing at a cell shows its value; a drag leaves the text to the stroke.
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->buttons() == Qt::NoButton && isReady() && !isHidden()) {
            if (!cellAt(e->position(), &row, &column))
                row = column = -1;
            highlightCell(row, column);
        }
        break;
    }
    case QEvent::Leave:
        if (isReady())
            highlightCell(-1, -1);
        break;
    case QEvent::ToolTip: {
        const auto *e = static_cast<QHelpEvent *>(event);
        const QString tip = cellAt(e->pos(), &row, &column) ? cellToolTip(row, column) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(e->globalPos(), tip, grid_);
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace tilemint
