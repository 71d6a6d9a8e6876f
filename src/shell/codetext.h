#pragma once

// The code view's text: read-only lines of plain ASCII in a fixed-width font, painted
// straight from the lines (no text document, no layout), with a cursor and a selection
// by mouse and keyboard, Copy, and one highlighted span.

#include <QAbstractScrollArea>
#include <QRawFont>
#include <QString>
#include <QStringList>

namespace tilemint {

class CodeText : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CodeText(QWidget *parent = nullptr);

    // Shows these lines. Where the count stays, only the lines that changed are
    // repainted; the cursor and the selection keep their places (clamped to the text).
    void setLines(const QStringList &lines);
    const QStringList &lines() const { return lines_; }
    // The lines joined by "\n".
    QString text() const;
    void clear() { setLines({}); }

    // The cursor (line, column) and the other end of the selection.
    int cursorLine() const { return line_; }
    int cursorColumn() const { return column_; }
    void setCursor(int line, int column, bool keepAnchor = false);
    bool hasSelection() const { return line_ != anchorLine_ || column_ != anchorColumn_; }
    QString selectedText() const;
    void selectAll();
    // Puts the selection on the clipboard; false when nothing is selected.
    bool copySelection();

    // Marks `length` characters of `line` from `column` (length 0: none).
    void setHighlight(int line, int column, int length);
    // Scrolls so that these characters are in sight (the least move that does it).
    void ensureVisible(int line, int column, int length);

    // The pixel rectangle of (line, column) in the viewport.
    QRect characterRect(int line, int column) const;

    QSize sizeHint() const override { return QSize(440, 400); }

signals:
    void cursorPositionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent *event) override;

private:
    void measure();
    void drawRun(QPainter &p, const QPointF &baseline, const QString &run) const;
    bool paintFrame(QEvent *event);
    void updateScrollBars();
    void updateLines(int first, int last);
    // The (line, column) nearest a viewport point.
    void positionAt(const QPoint &p, int *line, int *column) const;
    int lineLength(int line) const;
    int firstVisibleLine() const;
    int visibleLineCount() const;

    QStringList lines_;
    int line_ = 0;
    int column_ = 0;
    int anchorLine_ = 0;
    int anchorColumn_ = 0;
    int highlightLine_ = -1;
    int highlightColumn_ = 0;
    int highlightLength_ = 0;
    qreal advance_ = 8; // every character's width
    int lineHeight_ = 16;
    int ascent_ = 12;
    int widest_ = 0; // characters in the longest line
    int margin_ = 4;
    QRawFont raw_; // the font's own glyphs, where it has them all
};

} // namespace tilemint
