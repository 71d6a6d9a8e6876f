#pragma once

// The sprite being edited, with its current file. Every change goes through the
// document, which tells its views what changed; undo steps keep whole states and hand
// them back.

#include "canvas/sprite.h"

#include <QObject>
#include <QString>

namespace tilemint {

class SpriteDocument : public QObject {
    Q_OBJECT
public:
    // Everything an undo step restores: the sprite, the current file (empty: untitled)
    // and the sprite as that file holds it, which decides the modified state.
    struct State {
        Sprite sprite;
        QString path;
        Sprite saved;
    };

    explicit SpriteDocument(QObject *parent = nullptr);

    const Sprite &sprite() const { return state_.sprite; }
    const QString &filePath() const { return state_.path; }
    const Sprite &savedSprite() const { return state_.saved; }
    const State &state() const { return state_; }
    // The sprite differs from its file's saved state (untitled: from the blank sprite).
    bool isModified() const { return !sameContent(state_.sprite, state_.saved); }

    // Replaces the sprite; the file stays.
    void setSprite(const Sprite &next);
    // Replaces everything, as undo, redo, New and Open do.
    void setState(const State &next);
    // The drawing colour alone (the picker's choice; not a step of its own).
    void setDrawColor(int colorIndex);
    // After a successful save: the sprite is now the file's content.
    void markSaved(const QString &path);

signals:
    void cellsChanged(const tilemint::CellSet &cells);
    void sizeChanged(int width, int height);
    void modeChanged(tilemint::OutputMode mode);
    void colorsChanged();
    void fileChanged(const QString &path);
    void modifiedChanged(bool modified);

private:
    State state_;
};

} // namespace tilemint
