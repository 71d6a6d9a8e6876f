#pragma once

#include "canvas/modes.h"
#include "canvas/sprite.h"
#include "canvas/tools.h"
#include "canvas/transforms.h"
#include "document/spritedocument.h"
#include "shell/undocommands.h"

#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

namespace tilemint {

struct CellsUnder;

// An editing session over one document: it owns the undo stack, the drawing tool and the
// stroke in progress, and turns every edit into one undo step. It knows nothing of the
// window; the window forwards its menu items and the grid's mouse to it and shows what
// the session and the document signal.
class EditSession : public QObject {
    Q_OBJECT
public:
    // The cells under a point of the grid, in the grid's own pixel coordinates.
    using HitTest = std::function<CellsUnder(float x, float y)>;

    explicit EditSession(SpriteDocument &document, QObject *parent = nullptr);
    ~EditSession() override;

    SpriteDocument &document() { return document_; }
    const SpriteDocument &document() const { return document_; }
    QUndoStack *undoStack() const { return undoStack_; }

    // Where the grid's cells lie; strokes find the cells under the mouse through it.
    void setHitTest(HitTest hitTest) { hitTest_ = std::move(hitTest); }

    // --- the drawing tool ------------------------------------------------------------
    Tool tool() const { return tool_; }
    void setTool(Tool tool);
    // Choosing the tool in use switches to the other one.
    void choosePen();
    void chooseEraser();

    // --- the stroke: press, moves with the left button, release ---------------------
    void press(int button, int shift, float x, float y);
    void move(int button, int shift, float x, float y);
    void release(int button, int shift, float x, float y);

    // --- undo steps ------------------------------------------------------------------
    // Makes an undo step from the document's present state to next, named text, and
    // applies it; a step that changes nothing is not made.
    void pushStep(const SpriteDocument::State &next, const QString &text,
                  DocumentStep::Kind kind = DocumentStep::Single);
    void pushStep(const Sprite &next, const QString &text,
                  DocumentStep::Kind kind = DocumentStep::Single);
    // Ends the open step: the next step starts a series of its own.
    void closeOpenStep();
    // Undo and Redo end the open step; a held stroke is over until the button is released.
    void endOpenStepForUndo();
    // Each first ends what is open: a stroke whose button is still held becomes a whole
    // step (the rest of that drag paints nothing), the picker's background choices too.
    void undo();
    void redo();

    // --- commands over the document, each one step -----------------------------------
    // New: a blank 8 x 8 sprite, untitled.
    void newSprite();
    // Open: the sprite read from path becomes the document's, its file path.
    void openSprite(const Sprite &sprite, const QString &path);
    void resize(int width, int height);
    // C or x86 mode (the colours stay).
    void setMode(OutputMode mode);
    // Z80 mode: the colours are reduced to black on white.
    void switchToZ80Mode();
    void invert();
    // A flip, quarter turn or shift of the active area.
    void transform(Transform t);
    // The sprite an image made, as one step named text.
    void takeSprite(const Sprite &sprite, const QString &text);
    // The background colour, one step until finishBackground(); blank cells take it
    // then.
    void setBackground(int index);
    void finishBackground();

signals:
    void toolChanged(Tool tool);

private:
    CellsUnder cellsUnder(float x, float y) const;

    SpriteDocument &document_;
    QUndoStack *undoStack_ = nullptr;
    HitTest hitTest_;
    Tool tool_ = Tool::Pen;
    // The series of the open step; closing the step starts the next series.
    int stepSeries_ = 0;
    // The stroke in progress, press to release.
    Stroke stroke_;
    bool stroking_ = false;
    // Undo or Redo ended the stroke while its button was held: moves paint nothing until
    // the next press or release.
    bool strokeCut_ = false;
    float lastX_ = 0;
    float lastY_ = 0;
};

} // namespace tilemint
