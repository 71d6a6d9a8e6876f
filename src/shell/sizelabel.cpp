#include "shell/sizelabel.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

#include <cmath>

namespace tilemint {

SizeLabel::SizeLabel(const QString &text, int pointSize, QWidget *parent) : QLabel(text, parent) {
    QFont f = font();
    f.setPointSize(pointSize);
    setFont(f);
}

bool SizeLabel::prepare() const {
    if (prepared_ && preparedText_ == text())
        return shared_;
    const bool fontChanged = !prepared_;
    prepared_ = true;
    preparedText_ = text();
    if (fontChanged) {
        // The window font's engine at this label's pixel size. A point size becomes
        // pixels at the widget's logical resolution, rounded, as for any font.
        QFont base = font();
        base.setPointSizeF(QApplication::font(this).pointSizeF());
        raw_ = QRawFont::fromFont(base);
        const qreal pixels = font().pixelSize() > 0
                                 ? font().pixelSize()
                                 : std::round(font().pointSizeF() * logicalDpiY() / 72.0);
        if (raw_.isValid())
            raw_.setPixelSize(pixels);
    }
    shared_ = false;
    if (!raw_.isValid() || raw_.pixelSize() <= 0 || textFormat() == Qt::RichText ||
        preparedText_.contains(QLatin1Char('\n')))
        return false;
    const QList<quint32> glyphs = raw_.glyphIndexesForString(preparedText_);
    if (glyphs.size() != preparedText_.size())
        return false;
    for (quint32 glyph : glyphs)
        if (glyph == 0)
            return false;
    // The window's text is laid out unshaped, which leaves out kerning; so does this.
    const QList<QPointF> advances =
        raw_.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal x = 0;
    for (const QPointF &advance : advances) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    width_ = x;
    run_ = QGlyphRun();
    run_.setRawFont(raw_);
    run_.setGlyphIndexes(glyphs);
    run_.setPositions(positions);
    shared_ = true;
    return true;
}

bool SizeLabel::paintsFromSharedEngine() const {
    return prepare();
}

QSize SizeLabel::sizeHint() const {
    if (!prepare())
        return QLabel::sizeHint();
    // A label's size: its text's natural width and line height, rounded up, and its
    // margins.
    const int m = 2 * margin();
    const QSize text(int(std::ceil(width_)), int(std::ceil(raw_.ascent() + raw_.descent())));
    const QMargins c = contentsMargins();
    return QSize(text.width() + m + c.left() + c.right(), text.height() + m + c.top() + c.bottom())
        .expandedTo(minimumSize());
}

QSize SizeLabel::minimumSizeHint() const {
    if (!prepare())
        return QLabel::minimumSizeHint();
    return sizeHint();
}

void SizeLabel::paintEvent(QPaintEvent *event) {
    if (!prepare()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Laid out as a label lays out one line: left, and centred from top to bottom.
    const qreal height = raw_.ascent() + raw_.descent();
    qreal x = r.left();
    if (alignment() & Qt::AlignRight)
        x = r.right() + 1 - width_;
    else if (alignment() & Qt::AlignHCenter)
        x = r.left() + (r.width() - width_) / 2;
    qreal y = r.top();
    if (alignment() & Qt::AlignBottom)
        y = r.bottom() + 1 - height;
    else if (alignment() & Qt::AlignVCenter)
        y = r.top() + (r.height() - height) / 2;
    p.drawGlyphRun(QPointF(x, y + raw_.ascent()), run_);
}

void SizeLabel::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        prepared_ = false;
        updateGeometry();
    }
}

} // namespace tilemint
