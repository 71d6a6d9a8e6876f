#pragma once

// The window's status bar line: the output mode, the tool, the drawing and background
// colours (a swatch and a name each) and the sprite's size in words.

#include "canvas/colors.h"
#include "canvas/sprite.h"
#include "canvas/tools.h"

#include <QIcon>
#include <QWidget>

class QLabel;

namespace tilemint {

// A small square of the colour with a dark edge, for lists and labels.
QIcon colorSwatch(Rgb color);

class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);

    void showState(const Sprite &sprite, Tool tool);

    QLabel *mode = nullptr;
    QLabel *tool = nullptr;
    QLabel *drawSwatch = nullptr;
    QLabel *draw = nullptr;
    QLabel *backgroundSwatch = nullptr;
    QLabel *background = nullptr;
    QLabel *size = nullptr;

private:
    int drawShown_ = -1;
    int backgroundShown_ = -1;
};

} // namespace tilemint
