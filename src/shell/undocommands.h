#pragma once

// Undo steps: each keeps the document's whole state before and after the step. A step
// puts back only what it changed itself, so a later choice of drawing colour or a later
// save is not taken back with an older stroke.

#include "document/spritedocument.h"

#include <QUndoCommand>

namespace tilemint {

class DocumentStep : public QUndoCommand {
public:
    // Steps of these kinds merge into the open step of the same kind (a drag until the
    // release, a background choice until Done).
    enum Kind { Single = -1, Stroke = 1, Background = 2 };

    DocumentStep(SpriteDocument &document, const SpriteDocument::State &before,
                 const SpriteDocument::State &after, const QString &text, Kind kind = Single);

    void undo() override;
    void redo() override;
    int id() const override { return kind_; }
    bool mergeWith(const QUndoCommand *other) override;

    // The step takes no more merges: the stroke was released, the picker closed.
    void close() { open_ = false; }
    bool isOpen() const { return open_; }
    const SpriteDocument::State &before() const { return before_; }
    const SpriteDocument::State &after() const { return after_; }

private:
    void restore(const SpriteDocument::State &to, const SpriteDocument::State &from);

    SpriteDocument &document_;
    SpriteDocument::State before_;
    SpriteDocument::State after_;
    Kind kind_;
    bool open_ = true;
};

} // namespace tilemint
