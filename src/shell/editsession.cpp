/*
 * Turns grid mouse input and document commands into undo steps on one SpriteDocument. Each command
 * builds the next Sprite or State from the document's present one and hands it to pushStep.
 * pushStep drops a change that alters nothing; otherwise it pushes a DocumentStep tagged with the
 * current stepSeries_. closeOpenStep bumps that series number, so the steps pushed between two
 * closings share one series. Strokes run press, then left-button moves, then release. Undo and
 * Redo first end whatever step is open, and cut off a drag still held.
 */
#include "shell/editsession.h"

#include "shell/spriteframe.h"

#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace tilemint {

namespace {

// The undo step's name of each edit.
QString stepName(Transform t) {
    switch (t) {
    case Transform::FlipHorizontal:
        return QStringLiteral("Flip Horizontal");
    case Transform::FlipVertical:
        return QStringLiteral("Flip Vertical");
    case Transform::RotateClockwise:
        return QStringLiteral("Rotate Clockwise");
    case Transform::RotateCounterClockwise:
        return QStringLiteral("Rotate Counter-clockwise");
    case Transform::ShiftLeft:
        return QStringLiteral("Shift Left");
    case Transform::ShiftRight:
        return QStringLiteral("Shift Right");
    case Transform::ShiftUp:
        return QStringLiteral("Shift Up");
    case Transform::ShiftDown:
        return QStringLiteral("Shift Down");
    }
    // Reached only for a value outside the listed edits, giving the step an empty name.
    return QString();
}

} // namespace

EditSession::EditSession(SpriteDocument &document, QObject *parent)
    : QObject(parent), document_(document), undoStack_(new QUndoStack(this)) {}

EditSession::~EditSession() {
    // The steps refer to the document: they go first.
    delete undoStack_;
    undoStack_ = nullptr;
}

// Until setHitTest is called, every point yields a default-constructed CellsUnder.
CellsUnder EditSession::cellsUnder(float x, float y) const {
    return hitTest_ ? hitTest_(x, y) : CellsUnder();
}

// --- the drawing tool --------------------------------------------------------------

void EditSession::setTool(Tool tool) {
    tool_ = tool;
    emit toolChanged(tool);
}

void EditSession::choosePen() {
    // Choosing the tool already in use swaps it: choosePen with the pen active gives the eraser.
    setTool(tool_ == Tool::Pen ? Tool::Eraser : Tool::Pen);
}

void EditSession::chooseEraser() {
    setTool(tool_ == Tool::Eraser ? Tool::Pen : Tool::Eraser);
}

// --- the stroke ----------------------------------------------------------------------

void EditSession::press(int /*button*/, int /*shift*/, float x, float y) {
    // Closing first puts the new stroke's steps in a series of their own. Clearing strokeCut_ lets
    // a press paint again after Undo cut a drag short. Any button starts a stroke.
    closeOpenStep();
    strokeCut_ = false;
    stroke_ = Stroke();
    stroking_ = true;
    lastX_ = x;
    lastY_ = y;
    const CellsUnder hit = cellsUnder(x, y);
    Sprite next = document_.sprite();
    if (stroke_.press(next, hit.cells, hit.count))
        pushStep(next, QStringLiteral("Stroke"), DocumentStep::Stroke);
}

void EditSession::move(int button, int /*shift*/, float x, float y) {
    // Only left-button drags paint, and nothing paints after an Undo or Redo cut until the next
    // press or release.
    if (button != kLeftButton || strokeCut_)
        return;
    if (!stroking_) {
        // A drag that came in from outside the grid starts its stroke here.
        stroke_ = Stroke();
        stroking_ = true;
        lastX_ = x;
        lastY_ = y;
    }
    // Every cell under the straight path from the last point, at 1-pixel steps.
    const float dx = x - lastX_;
    const float dy = y - lastY_;
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    // From (10,10) to (13.5,11): the length is 3.5, which gives 4 samples at t = 0.25, 0.5, 0.75
    // and 1. The start point is not sampled again, because the previous call covered it. No
    // movement still gives one sample. The cap bounds the loop, and a NaN or infinite length
    // samples once.
    const int steps = std::isfinite(length) ? std::clamp(int(std::ceil(length)), 1, 4096) : 1;
    // All samples paint one copy, so a move makes at most one step.
    Sprite next = document_.sprite();
    bool changed = false;
    for (int k = 1; k <= steps; ++k) {
        const float t = float(k) / float(steps);
        const CellsUnder hit = cellsUnder(lastX_ + dx * t, lastY_ + dy * t);
        // The call comes before || so it runs for every sample, even after an earlier one has
        // changed the sprite.
        changed = stroke_.move(next, tool_, hit.cells, hit.count) || changed;
    }
    lastX_ = x;
    lastY_ = y;
    if (changed)
        pushStep(next, QStringLiteral("Stroke"), DocumentStep::Stroke);
}

void EditSession::release(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    // Ending the step here keeps the next stroke from joining this one's series.
    closeOpenStep();
    strokeCut_ = false;
}

// --- undo steps ------------------------------------------------------------------------

void EditSession::pushStep(const SpriteDocument::State &next, const QString &text,
                           DocumentStep::Kind kind) {
    const SpriteDocument::State &now = document_.state();
    // A step that leaves sprite, path and saved copy as they are is never pushed, so it neither
    // appears in the stack nor closes anything.
    if (next.sprite == now.sprite && next.path == now.path && sameContent(next.saved, now.saved))
        return;
    // QUndoStack::push calls the step's redo at once. The step records the series the session is
    // in.
    undoStack_->push(new DocumentStep(document_, now, next, text, kind, stepSeries_));
}

void EditSession::pushStep(const Sprite &next, const QString &text, DocumentStep::Kind kind) {
    // Keeps the present path and saved copy and replaces only the sprite.
    SpriteDocument::State s = document_.state();
    s.sprite = next;
    pushStep(s, text, kind);
}

void EditSession::closeOpenStep() {
    // Clearing stroking_ makes a later left-button move without a press start a fresh Stroke.
    stroking_ = false;
    // The next step starts a series of its own, so it merges into nothing before it.
    ++stepSeries_;
}

void EditSession::endOpenStepForUndo() {
    // A stroke whose button is still held ends here, so its step is whole before the
    // stack moves; the rest of that drag paints nothing (it would paint on top of a step
    // taken back or redone).
    if (stroking_)
        strokeCut_ = true;
    closeOpenStep();
}

void EditSession::undo() {
    endOpenStepForUndo();
    undoStack_->undo();
}

void EditSession::redo() {
    endOpenStepForUndo();
    undoStack_->redo();
}

// --- commands over the document ----------------------------------------------------------

void EditSession::newSprite() {
    closeOpenStep();
    // The cleared sprite is resized to 8 x 8 and becomes both the sprite and the saved copy, with
    // an empty path.
    const Sprite blank = resizedSprite(clearedSprite(document_.sprite()), 8, 8);
    pushStep(SpriteDocument::State{blank, QString(), blank}, QStringLiteral("New"));
}

void EditSession::openSprite(const Sprite &sprite, const QString &path) {
    closeOpenStep();
    // The opened sprite is also taken as the saved copy, together with its path.
    pushStep(SpriteDocument::State{sprite, path, sprite}, QStringLiteral("Open"));
}

void EditSession::resize(int width, int height) {
    closeOpenStep();
    pushStep(resizedSprite(document_.sprite(), width, height), QStringLiteral("Size"));
}

void EditSession::setMode(OutputMode mode) {
    // Choosing the mode already set does nothing and leaves the open step open.
    if (document_.sprite().mode == mode)
        return;
    Sprite next = document_.sprite();
    next.mode = mode;
    closeOpenStep();
    pushStep(next, mode == OutputMode::C ? QStringLiteral("C Mode") : QStringLiteral("x86 Mode"));
}

void EditSession::switchToZ80Mode() {
    if (document_.sprite().mode == OutputMode::Z80)
        return;
    // Colours are reduced before the mode is set. Blank cells are filled with white only after the
    // background is made white.
    Sprite next = reducedToBlack(document_.sprite());
    next.mode = OutputMode::Z80;
    next.drawColor = kBlack;
    next.background = kWhite;
    next = withBlankCellsFilled(next, kWhite);
    closeOpenStep();
    pushStep(next, QStringLiteral("Z80 Mode"));
}

void EditSession::invert() {
    closeOpenStep();
    pushStep(invertedSprite(document_.sprite()), QStringLiteral("Invert"));
}

void EditSession::transform(Transform t) {
    closeOpenStep();
    pushStep(transformedSprite(document_.sprite(), t), stepName(t));
}

void EditSession::takeSprite(const Sprite &sprite, const QString &text) {
    closeOpenStep();
    pushStep(sprite, text);
}

// The open step is not closed, so successive background choices share one series.
void EditSession::setBackground(int index) {
    Sprite next = document_.sprite();
    next.background = index;
    pushStep(next, QStringLiteral("Background Color"), DocumentStep::Background);
}

void EditSession::finishBackground() {
    // Filling blank cells with the chosen background is pushed in that same series before the
    // series is closed.
    pushStep(withBlankCellsFilled(document_.sprite(), document_.sprite().background),
             QStringLiteral("Background Color"), DocumentStep::Background);
    closeOpenStep();
}

} // namespace tilemint
