#pragma once

// What a widget paints, rendered off-screen over a known background, for tests that
// compare pixels.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace tilemint::testing {

// The widget at `ratio` device pixels per pixel, over `background` wherever it paints
// nothing.
inline QImage renderWidget(QWidget &widget, qreal ratio = 1,
                           const QColor &background = QColor(Qt::magenta)) {
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    widget.render(&image);
    return image;
}

} // namespace tilemint::testing
