/*
 * Undo and redo both go through restore(), which writes the target sprite but keeps the document's
 * current drawing colour where the step left that colour unchanged. The path and saved state are
 * replaced only where the step changed them. mergeWith folds a following step of the same kind and
 * series into this one.
 */
#include "shell/undocommands.h"

namespace tilemint {

DocumentStep::DocumentStep(SpriteDocument &document, const SpriteDocument::State &before,
                           const SpriteDocument::State &after, const QString &text, Kind kind,
                           int series)
    : QUndoCommand(text), document_(document), before_(before), after_(after), kind_(kind),
      series_(series) {}

void DocumentStep::undo() {
    restore(before_, after_);
}

void DocumentStep::redo() {
    restore(after_, before_);
}

void DocumentStep::restore(const SpriteDocument::State &to, const SpriteDocument::State &from) {
    SpriteDocument::State next = document_.state();
    next.sprite = to.sprite;
    if (to.sprite.drawColor == from.sprite.drawColor)
        next.sprite.drawColor = document_.sprite().drawColor;
    if (to.path != from.path || !sameContent(to.saved, from.saved)) {
        next.path = to.path;
        next.saved = to.saved;
    }
    document_.setState(next);
}

bool DocumentStep::mergeWith(const QUndoCommand *other) {
    const auto *step = static_cast<const DocumentStep *>(other);
    if (kind_ == Single || step->kind_ != kind_ || step->series_ != series_)
        return false;
    // The first before_ is kept and the newest after_ is taken, so one undo returns to the state
    // before the whole drag.
    after_ = step->after_;
    return true;
}

} // namespace tilemint
