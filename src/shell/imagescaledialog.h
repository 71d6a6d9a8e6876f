#pragma once

#include <QDialog>

class QComboBox;

namespace tilemint {

// Export Image's first question: the scale of the image, 1:1 or ×2 to ×16, each choice
// with the size in pixels of the image it makes.
class ImageScaleDialog : public QDialog {
    Q_OBJECT
public:
    ImageScaleDialog(int width, int height, int scale, QWidget *parent = nullptr);

    // The chosen scale, 1..16.
    int scale() const;

    QComboBox *colorList = nullptr;
};

} // namespace tilemint
