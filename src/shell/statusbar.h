#pragma once

// The window's status bar: the output mode, the tool, the drawing colour on the
// background colour (a swatch and a name each) and the sprite's size in words, each a
// label of its own beside the bar's messages.

#include "canvas/colors.h"
#include "canvas/sprite.h"
#include "canvas/tools.h"

#include <QIcon>
#include <QStatusBar>

class QLabel;

namespace tilemint {

// A small square of the colour with a dark edge, for lists and labels.
QIcon colorSwatch(Rgb color);

// The state stands in permanent labels, named for what they show ("statusMode",
// "statusTool", "statusDrawSwatch", "statusDrawColor", "statusOn",
// "statusBackgroundSwatch", "statusBackground", "statusSize"); showMessage() shows a
// message beside them, or in their place while it has no room beside them.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);

    void showState(const Sprite &sprite, Tool tool);

    // The bar never widens the window: its width is the designed block's and the code
    // view's, and a state longer than that is cut at its end.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeRoomFor(const QString &message);

    QWidget *colors_ = nullptr; // the swatches and names with "on" between them
    QLabel *mode_ = nullptr;
    QLabel *tool_ = nullptr;
    QLabel *drawSwatch_ = nullptr;
    QLabel *draw_ = nullptr;
    QLabel *background_ = nullptr;
    QLabel *backgroundSwatch_ = nullptr;
    QLabel *size_ = nullptr;
    int drawShown_ = -1; // colour indices, -1 before the first state
    int backgroundShown_ = -1;
};

} // namespace tilemint
