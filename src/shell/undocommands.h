#pragma once

// Undo steps: each keeps the document's whole state before and after the step. A step
// puts back only what it changed itself, so a later choice of drawing colour or a later
// save is not taken back with an older stroke.

#include "document/spritedocument.h"

#include <QUndoCommand>

namespace tilemint {

class DocumentStep : public QUndoCommand {
public:
    // Steps of these kinds merge into the step before them when it is of the same kind
    // and the same series: a drag's moves until the release, a background choice until
    // Done. The owner starts a new series to end a step; a Single step never merges.
    enum Kind { Single = -1, Stroke = 1, Background = 2 };

    DocumentStep(SpriteDocument &document, const SpriteDocument::State &before,
                 const SpriteDocument::State &after, const QString &text, Kind kind = Single,
                 int series = 0);

    void undo() override;
    void redo() override;
    int id() const override { return kind_; }
    bool mergeWith(const QUndoCommand *other) override;

    const SpriteDocument::State &before() const { return before_; }
    const SpriteDocument::State &after() const { return after_; }

private:
    void restore(const SpriteDocument::State &to, const SpriteDocument::State &from);

    SpriteDocument &document_;
    SpriteDocument::State before_;
    SpriteDocument::State after_;
    Kind kind_;
    int series_;
};

} // namespace tilemint
