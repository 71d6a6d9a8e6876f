/*
 * Builds a dialog that offers one scale factor per item, from kMinImageScale to kMaxImageScale,
 * each labelled with the pixel size the sprite's width and height times that factor give. Each
 * item keeps its factor as item data, and scale() reads the choice back from there.
 */
#include "shell/imagescaledialog.h"

#include "images/spriteimage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

#include <algorithm>

namespace tilemint {

ImageScaleDialog::ImageScaleDialog(int width, int height, int scale, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Image"));
    colorList = new QComboBox(this);
    for (int k = kMinImageScale; k <= kMaxImageScale; ++k) {
        const QString factor = k == 1 ? QStringLiteral("1:1") : QStringLiteral("×%1").arg(k);
        colorList->addItem(
            QStringLiteral("%1 (%2 × %3 pixels)").arg(factor).arg(width * k).arg(height * k), k);
    }
    // Items are added in order from the minimum, so an item's index is its factor minus the
    // minimum; a scale outside the range is clamped, so it picks the first or last item.
    colorList->setCurrentIndex(std::clamp(scale, kMinImageScale, kMaxImageScale) - kMinImageScale);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Scale:"), colorList);
    layout->addRow(buttons);
}

int ImageScaleDialog::scale() const {
    return colorList->currentData().toInt();
}

} // namespace tilemint
