#pragma once

// The window's status bar line: the output mode, the tool, the drawing and background
// colours (a swatch and a name each) and the sprite's size in words.

#include "canvas/colors.h"
#include "canvas/sprite.h"
#include "canvas/tools.h"

#include <QIcon>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

namespace tilemint {

// A small square of the colour with a dark edge, for lists and labels.
QIcon colorSwatch(Rgb color);

// One widget paints the whole line, laid out as a row of labels would be: eight labels
// cost several text layouts and paint events each before the window first shows.
class StatusLine : public QWidget {
    Q_OBJECT
public:
    enum Part { Mode, ToolName, DrawSwatch, Draw, On, BackgroundSwatch, Background, Size };
    static constexpr int kPartCount = Size + 1;

    explicit StatusLine(QWidget *parent = nullptr);

    void showState(const Sprite &sprite, Tool tool);

    // What a part shows (a swatch shows no text) and where it is painted.
    QString text(Part part) const { return texts_[part]; }
    QRect partRect(Part part) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut() const;

    std::array<QString, kPartCount> texts_;
    int drawShown_ = 0; // colour indices
    int backgroundShown_ = 0;
    mutable std::array<QRect, kPartCount> rects_;
    mutable bool laidOut_ = false;
};

} // namespace tilemint
