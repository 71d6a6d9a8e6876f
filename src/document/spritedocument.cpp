/*
 * Holds one State (the sprite, its file path and the sprite as saved) and sends every change
 * through setState, which compares old and new and emits only the signals for what differs.
 * setSprite, setDrawColor and markSaved each copy the state, change one part and hand the copy to
 * setState.
 */
#include "document/spritedocument.h"

namespace tilemint {

SpriteDocument::SpriteDocument(QObject *parent) : QObject(parent) {
    state_.sprite = emptySprite();
    // The saved sprite starts equal to the current one, so a new document is not modified.
    state_.saved = state_.sprite;
}

void SpriteDocument::setSprite(const Sprite &next) {
    State s = state_;
    s.sprite = next;
    setState(s);
}

void SpriteDocument::setState(const State &next) {
    // The old state and modified flag are taken before the assignment, because every comparison
    // below needs both sides.
    const State old = state_;
    const bool wasModified = isModified();
    state_ = next;
    const CellSet cells = changedCells(old.sprite, next.sprite);
    if (old.sprite.width != next.sprite.width || old.sprite.height != next.sprite.height)
        emit sizeChanged(next.sprite.width, next.sprite.height);
    if (old.sprite.mode != next.sprite.mode)
        emit modeChanged(next.sprite.mode);
    if (old.sprite.background != next.sprite.background ||
        old.sprite.drawColor != next.sprite.drawColor)
        emit colorsChanged();
    if (cells.any())
        emit cellsChanged(cells);
    if (old.path != next.path)
        emit fileChanged(next.path);
    // This fires only when the flag flips; for example, markSaved on a modified sprite emits
    // false.
    if (wasModified != isModified())
        emit modifiedChanged(isModified());
}

void SpriteDocument::setDrawColor(int colorIndex) {
    Sprite s = state_.sprite;
    s.drawColor = colorIndex;
    setSprite(s);
}

void SpriteDocument::markSaved(const QString &path) {
    State s = state_;
    s.path = path;
    s.saved = s.sprite;
    setState(s);
}

} // namespace tilemint
