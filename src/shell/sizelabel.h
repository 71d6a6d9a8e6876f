#pragma once

// The label under the grid that gives the sprite's size ("8 x 12") in a larger size of
// the window's font.

#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>

namespace tilemint {

// A plain label, except in how it reaches its font. A font of another point size is a
// font engine of its own, and each engine asks fontconfig for its rendering settings,
// which costs more at start-up than all else this label does. The label takes the
// window font's engine at the larger size instead (same face, same settings), and lays
// out and paints its short text from it, as a label would. Where that engine lacks a
// character of the text, the label falls back on its usual painting.
class SizeLabel : public QLabel {
    Q_OBJECT
public:
    SizeLabel(const QString &text, int pointSize, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the text comes from the shared engine (false: the label's own painting).
    bool paintsFromSharedEngine() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool prepare() const;

    mutable QRawFont raw_;
    mutable QGlyphRun run_;
    mutable QString preparedText_;
    mutable bool prepared_ = false;
    mutable bool shared_ = false;
    mutable qreal width_ = 0;
};

} // namespace tilemint
