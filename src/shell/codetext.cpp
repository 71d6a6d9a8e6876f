/*
 * Paints read-only lines straight from a string list in a grid of fixed-width columns, with a
 * cursor, an anchor that together with the cursor bounds the selection, and one marked span.
 * setLines stores the lines and repaints only what it must. measure derives the column width, line
 * height and margin from the font and has to run before updateScrollBars, because the scroll
 * ranges are built from those values. Mouse and key handlers turn input into setCursor calls,
 * which clamp the position and repaint the touched rows. paintEvent cuts each visible row into
 * runs of one colour and draws them through drawRun, while event claims the view's own shortcut
 * keys and lets paintFrame draw the frame.
 */
#include "shell/codetext.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tilemint {

namespace {

// Every row position and hit test adds or subtracts this offset, so paintEvent, characterRect,
// positionAt and updateLines must all use it alike.
constexpr int kTop = 2; // pixels above the first line

// Sets the extent of a double-clicked word and of word moves; '_' and '$' count as word
// characters, so a token such as $FF or a_b is taken whole.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The keys that move the cursor, each with its selecting twin, in the order the key
// handler's cases follow.
struct Move {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
};
// keyPressEvent switches on each entry's index (0 is the next character, 11 the end of the
// document), so reordering this table changes what every key does.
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

// The editing keys this view answers, so that no window shortcut takes them while it has
// the focus.
bool isOwnKey(const QKeyEvent *e) {
    // Accepting the ShortcutOverride for these keys makes Qt deliver them to keyPressEvent instead
    // of firing a window shortcut; each key listed here needs a case there.
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll))
        return true;
    for (const Move &m : kMoves) {
        if (e->matches(m.move) || e->matches(m.select))
            return true;
    }
    return false;
}

} // namespace

CodeText::CodeText(QWidget *parent) : QAbstractScrollArea(parent) {
    // Strong focus lets both clicks and Tab give the view the keyboard, which the key handler and
    // the painted cursor (drawn only with focus) depend on.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // Measuring now replaces the header's default sizes with the font's before the first paint or
    // scroll-bar update.
    measure();
}

// --- text ---------------------------------------------------------------------------------

void CodeText::setLines(const QStringList &lines) {
    // With an equal count each new line can be compared with the one it replaces, so only the rows
    // that differ are repainted; a different count shifts rows, so the whole viewport is
    // repainted.
    const bool sameCount = lines.size() == lines_.size();
    if (sameCount) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i] != lines_[i])
                updateLines(i, i);
        }
    } else {
        viewport()->update();
    }
    lines_ = lines;
    // The vertical range depends on the count and the horizontal one on the widest line, so the
    // scroll bars are reset only when one of these changes; for "ab" and "abcd" the widest is 4.
    int widest = 0;
    for (const QString &line : lines_)
        widest = std::max(widest, int(line.size()));
    if (!sameCount || widest != widest_) {
        widest_ = widest;
        updateScrollBars();
    }
    // The cursor and the selection stay where they were, inside the text.
    auto clamp = [this](int &line, int &column) {
        // With no lines, max(0, -1) keeps the line at 0, and lineLength answers 0 for it, so the
        // position becomes (0, 0).
        line = std::clamp(line, 0, std::max(0, int(lines_.size()) - 1));
        column = std::clamp(column, 0, lineLength(line));
    };
    clamp(line_, column_);
    clamp(anchorLine_, anchorColumn_);
}

QString CodeText::text() const {
    return lines_.join(QLatin1Char('\n'));
}

int CodeText::lineLength(int line) const {
    return line >= 0 && line < lines_.size() ? int(lines_[line].size()) : 0;
}

// --- cursor and selection -------------------------------------------------------------------

void CodeText::setCursor(int line, int column, bool keepAnchor) {
    // Any out-of-range input is pulled onto the text, e.g. column 99 on a 5-character line becomes
    // 5.
    line = std::clamp(line, 0, std::max(0, int(lines_.size()) - 1));
    column = std::clamp(column, 0, lineLength(line));
    const bool moved = line != line_ || column != column_;
    const bool hadSelection = hasSelection();
    const int firstTouched = std::min({line, line_, anchorLine_});
    const int lastTouched = std::max({line, line_, anchorLine_});
    line_ = line;
    column_ = column;
    if (!keepAnchor) {
        anchorLine_ = line;
        anchorColumn_ = column;
    }
    // A move repaints, and so does a selection that appears or vanishes without a move, as when a
    // click lands on the cursor's own place.
    if (moved || hadSelection != hasSelection())
        updateLines(firstTouched, lastTouched);
    // Only a move of the cursor emits; a change of the anchor alone does not.
    if (moved)
        emit cursorPositionChanged();
}

QString CodeText::selectedText() const {
    if (!hasSelection())
        return QString();
    // The pairs compare by line and then by column, so anchor (2,5) with cursor (0,3) swaps to
    // start (0,3) and end (2,5).
    std::pair<int, int> start{anchorLine_, anchorColumn_};
    std::pair<int, int> end{line_, column_};
    if (end < start)
        std::swap(start, end);
    if (start.first == end.first)
        return lines_[start.first].mid(start.second, end.second - start.second);
    // Ends with the first line's tail, every whole middle line and the last line's head, joined by
    // "\n" just as text() joins lines.
    QStringList parts{lines_[start.first].mid(start.second)};
    for (int i = start.first + 1; i < end.first; ++i)
        parts.append(lines_[i]);
    parts.append(lines_[end.first].left(end.second));
    return parts.join(QLatin1Char('\n'));
}

void CodeText::selectAll() {
    if (lines_.isEmpty())
        return;
    // The anchor is set before setCursor, so setCursor may see no change at all (cursor already at
    // the end, selection already present before and after) and repaint nothing; hence the full
    // repaint below.
    anchorLine_ = 0;
    anchorColumn_ = 0;
    setCursor(int(lines_.size()) - 1, lineLength(int(lines_.size()) - 1), true);
    viewport()->update();
}

bool CodeText::copySelection() {
    if (!hasSelection())
        return false;
    QGuiApplication::clipboard()->setText(selectedText());
    return true;
}

void CodeText::setHighlight(int line, int column, int length) {
    // A length of zero or less means no mark, stored as line -1 with length 0.
    if (length <= 0)
        line = -1;
    if (line == highlightLine_ && column == highlightColumn_ && length == highlightLength_)
        return;
    // The old row is repainted before the new one is stored, so a moving mark leaves nothing
    // behind.
    if (highlightLine_ >= 0)
        updateLines(highlightLine_, highlightLine_);
    highlightLine_ = line;
    highlightColumn_ = column;
    highlightLength_ = line >= 0 ? length : 0;
    if (highlightLine_ >= 0)
        updateLines(highlightLine_, highlightLine_);
}

// --- geometry -------------------------------------------------------------------------------

void CodeText::measure() {
    const QFontMetricsF fm(font());
    // Rounding the height up keeps rows from overlapping.
    lineHeight_ = int(std::ceil(fm.height()));
    ascent_ = int(std::round(fm.ascent()));
    // The characters stand in whole-pixel columns, as in a terminal: each glyph is then
    // rendered once, not once for every fraction of a pixel it comes to stand at, and
    // the lines are drawn from their glyphs without a text layout.
    raw_ = QRawFont::fromFont(font());
    // Glyph index 0 is the font's missing glyph, so the raw font is kept only when "0" maps to
    // exactly one real glyph.
    const QList<quint32> zero =
        raw_.isValid() ? raw_.glyphIndexesForString(QStringLiteral("0")) : QList<quint32>();
    if (zero.size() == 1 && zero[0] != 0) {
        const QList<QPointF> advance = raw_.advancesForGlyphIndexes(zero);
        // The column width is the whole-pixel advance of "0", at least 1.
        advance_ = std::max(1.0, std::round(advance.value(0).x()));
    } else {
        // An invalid raw font makes drawRun fall back to drawText for every run, and the column
        // width may then be fractional.
        raw_ = QRawFont();
        // Ten characters, so that the font's letter spacing counts.
        advance_ = fm.horizontalAdvance(QString(10, QLatin1Char('0'))) / 10;
    }
    // The margin is half a column plus 2 pixels: an advance of 7 gives round(3.5) + 2 = 6.
    margin_ = int(std::round(advance_ / 2)) + 2;
}

int CodeText::firstVisibleLine() const {
    // The vertical scroll bar counts lines, not pixels, as updateScrollBars sets it.
    return verticalScrollBar()->value();
}

int CodeText::visibleLineCount() const {
    // Never below 1, so paging still moves in a tiny viewport; a height of 162 with 16-pixel lines
    // gives (162 - 2) / 16 = 10.
    return std::max(1, (viewport()->height() - kTop) / lineHeight_);
}

QRect CodeText::characterRect(int line, int column) const {
    // Lines above the first visible one get a negative y; x is floored and the width rounded up,
    // so the rectangle covers the whole glyph cell.
    const qreal x = margin_ - horizontalScrollBar()->value() + column * advance_;
    const int y = kTop + (line - firstVisibleLine()) * lineHeight_;
    return QRect(int(std::floor(x)), y, int(std::ceil(advance_)), lineHeight_);
}

void CodeText::positionAt(const QPoint &p, int *line, int *column) const {
    // Flooring sends points above kTop to the row before; the row is then clamped into the text.
    const int row = firstVisibleLine() + int(std::floor(qreal(p.y() - kTop) / lineHeight_));
    *line = std::clamp(row, 0, std::max(0, int(lines_.size()) - 1));
    // The column rounds to the nearest gap between characters: with an advance of 8 and x = 13, 13
    // / 8 = 1.625 gives column 2, after the second character.
    const qreal x = p.x() + horizontalScrollBar()->value() - margin_;
    *column = std::clamp(int(std::round(x / advance_)), 0, lineLength(*line));
}

void CodeText::updateScrollBars() {
    const int lines = int(lines_.size());
    const int shown = visibleLineCount();
    // The range lets the last line reach the bottom row: 100 lines with 30 shown give 0 to 70.
    verticalScrollBar()->setRange(0, std::max(0, lines - shown));
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setSingleStep(1);
    // The content width is the margin on both sides, every column of the widest line, and one
    // pixel for the cursor bar at the end of the line.
    const int width = 2 * margin_ + int(std::ceil(widest_ * advance_)) + 1;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, int(std::round(advance_ * 2))));
}

void CodeText::updateLines(int first, int last) {
    const int top = firstVisibleLine();
    first = std::max(first, top);
    // top + visibleLineCount includes the partly visible row below the last whole one; rows
    // outside the view are dropped, and nothing is repainted if none remain.
    last = std::min(last, top + visibleLineCount());
    if (first > last)
        return;
    viewport()->update(QRect(0, kTop + (first - top) * lineHeight_, viewport()->width(),
                             (last - first + 1) * lineHeight_));
}

void CodeText::ensureVisible(int line, int column, int length) {
    if (line < 0 || line >= lines_.size())
        return;
    // The rectangle runs from the first to the last character of the span; 8 pixels of slack are
    // left beyond the edge it crosses.
    const QRect r = characterRect(line, column).united(characterRect(line, column + length - 1));
    const QRect view = viewport()->rect();
    QScrollBar *h = horizontalScrollBar();
    if (r.left() < view.left())
        h->setValue(h->value() + r.left() - view.left() - 8);
    else if (r.right() > view.right())
        h->setValue(h->value() + r.right() - view.right() + 8);
    // Out of sight, the line comes in with two lines above it where they fit.
    const int top = firstVisibleLine();
    const int shown = visibleLineCount();
    if (line < top || line >= top + shown)
        verticalScrollBar()->setValue(std::max({0, line - 2, line - shown + 1}));
}

// --- painting -------------------------------------------------------------------------------

void CodeText::drawRun(QPainter &p, const QPointF &baseline, const QString &run) const {
    const QList<quint32> glyphs =
        raw_.isValid() ? raw_.glyphIndexesForString(run) : QList<quint32>();
    // Each character must map to exactly one real glyph for the fixed-column drawing; otherwise
    // the whole run goes through drawText.
    if (glyphs.size() != run.size() || glyphs.contains(0u)) {
        p.drawText(baseline, run); // a character the font lacks: let the text layout find one
        return;
    }
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    // Glyphs stand at whole multiples of the column width from the run's start: with an advance of
    // 7, at 0, 7, 14 and so on.
    for (int i = 0; i < glyphs.size(); ++i)
        positions.append(QPointF(i * advance_, 0));
    QGlyphRun glyphRun;
    glyphRun.setRawFont(raw_);
    glyphRun.setGlyphIndexes(glyphs);
    glyphRun.setPositions(positions);
    p.drawGlyphRun(baseline, glyphRun);
}

// Called from event() for the scroll area itself rather than its viewport; returning true skips
// the base class's own frame painting for that event.
bool CodeText::paintFrame(QEvent *event) {
    // The style's frame around the text is a one-pixel line drawn with a pen that the
    // painter strokes as a path; where the style is the one whose line that is, the same
    // line is filled instead.
    if (event->type() == QEvent::Paint && frameShape() == QFrame::StyledPanel &&
        style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
        style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) == frameWidth()) {
        QPainter p(this);
        const QColor line = palette().color(QPalette::Window).darker(140).lighter(108);
        const QRect r = rect();
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
        // The side strips start one pixel below the top and stop one pixel above the bottom, so
        // the corners are filled only once.
        p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), line);
        p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), line);
        return true;
    }
    return false;
}

void CodeText::paintEvent(QPaintEvent *event) {
    QPainter p(viewport());
    const QRect area = event->rect();
    const QPalette &pal = palette();
    const QColor text = pal.color(QPalette::Text);
    const QColor selectedText = pal.color(QPalette::HighlightedText);
    const QColor selectedBack = pal.color(QPalette::Highlight);
    const QColor markBack(0xFF, 0xD8, 0x4D);
    const qreal left = margin_ - horizontalScrollBar()->value();

    std::pair<int, int> selStart{anchorLine_, anchorColumn_};
    std::pair<int, int> selEnd{line_, column_};
    if (selEnd < selStart)
        std::swap(selStart, selEnd);
    const bool selection = hasSelection();

    const int top = firstVisibleLine();
    // The rows to draw come from the exposed rectangle; with no lines, last becomes -1 and the
    // loop is skipped.
    const int first = top + std::max(0, (area.top() - kTop) / lineHeight_);
    const int last = std::min(int(lines_.size()) - 1, top + (area.bottom() - kTop) / lineHeight_);
    auto xAt = [&](int column) { return left + column * advance_; };
    for (int i = first; i <= last; ++i) {
        const QString &line = lines_[i];
        const int len = int(line.size());
        const int y = kTop + (i - top) * lineHeight_;
        // The selected and the highlighted columns of this line.
        int s0 = 0;
        int s1 = 0;
        if (selection && i >= selStart.first && i <= selEnd.first) {
            s0 = i == selStart.first ? selStart.second : 0;
            s1 = i == selEnd.first ? selEnd.second : len;
            // A selected line break shows as half a character.
            const qreal extra = i < selEnd.first ? advance_ / 2 : 0;
            p.fillRect(QRectF(xAt(s0), y, (s1 - s0) * advance_ + extra, lineHeight_), selectedBack);
        }
        int h0 = 0;
        int h1 = 0;
        if (i == highlightLine_) {
            h0 = std::clamp(highlightColumn_, 0, len);
            h1 = std::clamp(highlightColumn_ + highlightLength_, 0, len);
            // The selection shows over the mark.
            auto fillMark = [&](int a, int b) {
                if (b > a)
                    p.fillRect(QRectF(xAt(a), y, (b - a) * advance_, lineHeight_), markBack);
            };
            // The mark is filled only outside the selection, in two pieces: mark 2..8 with
            // selection 4..6 fills 2..4 and 6..8, and with no selection (0..0) the second piece
            // covers the whole mark.
            fillMark(h0, std::min(h1, std::max(h0, s0)));
            fillMark(std::max(h0, std::min(h1, s1)), h1);
        }
        // The line in runs of one colour.
        int cuts[6] = {0, s0, s1, h0, h1, len};
        std::sort(std::begin(cuts), std::end(cuts));
        for (int k = 0; k + 1 < 6; ++k) {
            const int a = std::clamp(cuts[k], 0, len);
            const int b = std::clamp(cuts[k + 1], 0, len);
            if (b <= a)
                continue;
            const bool selected = a >= s0 && b <= s1 && s1 > s0;
            const bool marked = a >= h0 && b <= h1 && h1 > h0;
            // Where selection and mark overlap, the selection's colour wins, matching the
            // background fills above.
            p.setPen(selected ? selectedText : marked ? QColor(Qt::black) : text);
            drawRun(p, QPointF(xAt(a), y + ascent_), line.mid(a, b - a));
        }
    }
    // The cursor is a one-pixel bar drawn only with focus, which is why the focus handlers repaint
    // its row.
    if (hasFocus() && line_ >= first && line_ <= last) {
        const int x = int(std::round(xAt(column_)));
        p.fillRect(QRect(x, kTop + (line_ - top) * lineHeight_, 1, lineHeight_), text);
    }
}

void CodeText::scrollContentsBy(int, int) {
    // Each paint reads the scroll values afresh, so a scroll repaints the viewport instead of
    // moving pixels.
    viewport()->update();
}

void CodeText::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes the visible row count and the viewport width, which both scroll ranges
    // depend on.
    updateScrollBars();
}

void CodeText::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The scroll ranges are built from the new measures, so measure has to come first.
        measure();
        updateScrollBars();
        viewport()->update();
    }
}

// --- mouse and keys -------------------------------------------------------------------------

void CodeText::mousePressEvent(QMouseEvent *event) {
    // Other buttons are ignored so that the event passes on; Shift with a click extends the
    // selection from the anchor.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    int line = 0;
    int column = 0;
    positionAt(event->position().toPoint(), &line, &column);
    setCursor(line, column, event->modifiers() & Qt::ShiftModifier);
}

void CodeText::mouseMoveEvent(QMouseEvent *event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    int line = 0;
    int column = 0;
    positionAt(event->position().toPoint(), &line, &column);
    setCursor(line, column, true);
    // The drag scrolls only when the pointer moves, keeping the cursor's character in sight.
    ensureVisible(line_, column_, 1);
}

void CodeText::mouseReleaseEvent(QMouseEvent *event) {
    // The selection ends where the button was let go, as the last move left it.
    if (event->button() != Qt::LeftButton)
        event->ignore();
}

void CodeText::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    int line = 0;
    int column = 0;
    positionAt(event->position().toPoint(), &line, &column);
    if (lines_.isEmpty())
        return;
    // The word under the pointer: a name, a number or a hex value.
    const QString &text = lines_[line];
    // A cursor at the end of the line looks at its last character; an empty line gives -1 and only
    // places the cursor.
    int start = std::min(column, int(text.size()) - 1);
    if (start < 0 || !isWordCharacter(text[start])) {
        setCursor(line, column);
        return;
    }
    int end = start;
    while (start > 0 && isWordCharacter(text[start - 1]))
        --start;
    while (end < text.size() && isWordCharacter(text[end]))
        ++end;
    anchorLine_ = line;
    anchorColumn_ = start;
    // The anchor is set first so setCursor keeps it at the word's start.
    setCursor(line, end, true);
    // Repaints the row even when setCursor saw no change, as when the cursor already stood at the
    // word's end.
    updateLines(line, line);
}

void CodeText::keyPressEvent(QKeyEvent *e) {
    const int page = visibleLineCount();
    // step is 1 or -1, and min(step, 0) makes the test look at the character after the cursor
    // going forward and the one before it going back; the move never leaves the line, so "ab  cd"
    // from column 2 forward gives 6.
    auto wordEnd = [this](int line, int column, int step) {
        const QString &text = lines_.value(line);
        // Over the gap, then over the word.
        while (column + std::min(step, 0) >= 0 && column + std::min(step, 0) < text.size() &&
               !isWordCharacter(text[column + std::min(step, 0)]))
            column += step;
        while (column + std::min(step, 0) >= 0 && column + std::min(step, 0) < text.size() &&
               isWordCharacter(text[column + std::min(step, 0)]))
            column += step;
        return column;
    };
    if (e->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // k is the table index the switch below relies on.
    for (size_t k = 0; k < std::size(kMoves); ++k) {
        const bool select = e->matches(kMoves[k].select);
        if (!select && !e->matches(kMoves[k].move))
            continue;
        int line = line_;
        int column = column_;
        switch (k) {
        case 0: // next character, over the line break
            if (column < lineLength(line))
                ++column;
            else if (line + 1 < lines_.size()) {
                ++line;
                column = 0;
            }
            break;
        case 1:
            if (column > 0)
                --column;
            else if (line > 0) {
                --line;
                column = lineLength(line);
            }
            break;
        case 2:
            column = wordEnd(line, column, 1);
            break;
        case 3:
            column = wordEnd(line, column, -1);
            break;
        // Line moves keep the column; setCursor clamps it to the new line's length and the line to
        // the text.
        case 4:
            ++line;
            break;
        case 5:
            --line;
            break;
        case 6:
            line += page;
            break;
        case 7:
            line -= page;
            break;
        case 8:
            column = 0;
            break;
        case 9:
            column = lineLength(line);
            break;
        case 10:
            line = 0;
            column = 0;
            break;
        default:
            line = std::max(0, int(lines_.size()) - 1);
            column = lineLength(line);
            break;
        }
        // A selecting key keeps the anchor, so the selection grows from where it was.
        setCursor(line, column, select);
        ensureVisible(line_, column_, 1);
        return;
    }
    // Keys not handled here go on to the parent.
    e->ignore();
}

bool CodeText::event(QEvent *event) {
    // Accepted here, these keys come back as key presses instead of triggering a window shortcut.
    if (event->type() == QEvent::ShortcutOverride && isOwnKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (paintFrame(event))
        return true;
    return QAbstractScrollArea::event(event);
}

void CodeText::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    // The cursor bar is painted only with focus, so its row is repainted when the focus changes.
    updateLines(line_, line_);
}

void CodeText::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    updateLines(line_, line_);
}

void CodeText::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("&Copy"), this, [this] { copySelection(); });
    copy->setShortcut(QKeySequence::Copy);
    // The actions show the shortcut keys and are enabled only when they would act; exec blocks
    // until the menu closes.
    copy->setEnabled(hasSelection());
    QAction *all = menu.addAction(QStringLiteral("Select All"), this, [this] { selectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!lines_.isEmpty());
    menu.exec(event->globalPos());
}

} // namespace tilemint
