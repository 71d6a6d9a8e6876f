#pragma once

// The code view: the pane beside the grid that shows the main file as Save would write
// it now, with Copy, and the link between a cell and the value or digit it becomes. Its
// text is a read-only QPlainTextEdit named "codeText".

#include "canvas/modes.h"
#include "palette/palette.h"
#include "shell/palettelocations.h"
#include "spritefiles/outputsettings.h"
#include "spritefiles/spritecode.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QFileSystemWatcher;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tilemint {

class SpriteDocument;
class SpriteFrame;

// The code text as the pane makes it: read-only, in a fixed-width font, no wrapping, named
// "codeText". While it has the focus it claims only the keys that move the cursor, select,
// Copy and Select All; every other shortcut reaches the window.
QPlainTextEdit *makeCodeText(QWidget *parent = nullptr);
// Shows these lines in `text`, replacing in one edit block only the lines that differ from
// the ones shown (and in each only the characters that differ), so the cursor, the
// selection and the scroll position stay where they were.
void setCodeLines(QPlainTextEdit &text, const QStringList &lines);
// Scrolls `text` the least that brings `length` characters of `line` from `column` into
// sight (a line out of sight comes in with two lines above it); the cursor stays.
void bringIntoSight(QPlainTextEdit &text, int line, int column, int length);

// What the code text is made from besides the sprite: where the palettes are, and the
// output settings Save would use for a file path (unset: the defaults).
struct CodeSources {
    PaletteLocations palettes;
    std::function<OutputSettings(const QString &filePath)> outputSettings;
};

class CodeView : public QWidget {
    Q_OBJECT
public:
    // Creates an empty pane showing `document`'s main text: its controls, the palette and
    // the text wait for ensureReady(), which the pane asks for right after its first
    // paint. With a grid, the pane watches its pointer: the cell under it is highlighted
    // in the text and its tooltip names the cell's colour and value. The grid, when given,
    // must outlive the pane or be released first with releaseGrid().
    CodeView(const SpriteDocument &document, CodeSources sources, SpriteFrame *grid = nullptr,
             QWidget *parent = nullptr);

    // Stops watching the grid (before the grid goes away).
    void releaseGrid();

    // Creates the controls and shows the current text. Cheap once done.
    void ensureReady();
    bool isReady() const { return text_ != nullptr; }

    // Something the text depends on changed (the document's changes call it by
    // themselves): the text is brought up to date once the events now being handled are
    // done (several changes in one go make one update).
    void scheduleUpdate();
    // The palette files may have changed: they are read again at the next update.
    void paletteChanged();
    // Brings the text up to date now (the pane's own update; tests call it too).
    void updateNow();

    // The main text as Save would write it now, built anew (CR LF after each line), and
    // why it cannot be made (empty when it can).
    SpriteCode currentCode();
    // Puts the current text on the clipboard, lines ended by "\n"; false (and nothing
    // copied) when it cannot be made.
    bool copyToClipboard();

    // The text shown (empty while the reason is shown instead), and the reason.
    QString shownText() const;
    QString shownReason() const;
    // The notes shown under the text (what Save would tell after writing it).
    QString shownNotes() const;
    // The characters highlighted in the text: line, column and length (length 0: none).
    CellSpan highlightedSpan() const { return highlight_; }
    // The sprite cell (row, column from 0) marked in the grid, or -1, -1.
    int markedRow() const { return markedRow_; }
    int markedColumn() const { return markedColumn_; }

    // Highlights the value or digit of the sprite cell (row, column from 0); -1 clears.
    void highlightCell(int row, int column);
    // Places the text cursor at (line, column) of the text, as a click there would.
    void placeCursor(int line, int column);
    // The tooltip of a sprite cell: row and column from 1, colour name and value.
    QString cellToolTip(int row, int column);

    // Wide enough for a 12-wide C row at 9 pt; a wider row scrolls.
    QSize sizeHint() const override { return QSize(460, 453); }
    QSize minimumSizeHint() const override { return QSize(240, 200); }

    QPushButton *copyButton() const { return copy_; }

signals:
    // The text cursor chose a sprite cell (its index, Sprite::indexOf) or none (-1): the
    // grid marks it.
    void markedCellChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PaletteCache {
        bool loaded = false;
        QString path;
        PaletteState state = PaletteState::Good;
        QString error;
        QStringList names;
        QStringList values;
    };
    const PaletteCache &palette(OutputMode mode);
    void watchPalette(const QString &path);
    void showCode(const SpriteCode &code);
    void showReason(const QString &reason);
    void applyHighlight(bool scrollTo);
    void cursorMoved();
    // The sprite cell under a point of the grid frame, or false.
    bool cellAt(const QPointF &p, int *row, int *column) const;
    void markCell(int row, int column);

    void setGridTracking(bool on);

    const SpriteDocument &document_;
    CodeSources sources_;
    SpriteFrame *grid_; // the grid whose pointer events the view watches, or none
    QPlainTextEdit *text_ = nullptr;
    QLabel *reason_ = nullptr;
    QLabel *notes_ = nullptr;
    QPushButton *copy_ = nullptr;
    QFileSystemWatcher *watcher_ = nullptr;
    PaletteCache palette_;
    SpriteCode code_; // the text shown and its cells' places
    bool pending_ = false;
    bool dirty_ = true;
    bool readyAsked_ = false;
    bool replacing_ = false; // the shown text is being replaced: its cursor moves are no choice
    CellSpan highlight_{0, 0, 0};
    int hoverRow_ = -1;
    int hoverColumn_ = -1;
    int markedRow_ = -1;
    int markedColumn_ = -1;
};

} // namespace tilemint
