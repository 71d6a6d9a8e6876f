// Flip, rotate and shift on the active area.
#include "canvas/transforms.h"
#include "support/sprites.h"

#include <QtTest>

using namespace tilemint;
using tilemint::testing::spriteOf;

// Registers Transform as a metatype so that table_data can add it as a column and table can read
// it back with QFETCH.
Q_DECLARE_METATYPE(tilemint::Transform)

namespace {

// Cyan background, light red pen, C mode: none of them the start-up values, so a
// transform that dropped them would show.
Sprite withSettings(Sprite s) {
    s.drawColor = 12;
    s.mode = OutputMode::C;
    return s;
}

// Before and after rows both pass through this helper, so they share the same colours and mode,
// and the whole-sprite compare in table checks only what the transform should change.
Sprite sample(const QStringList &rows) {
    return withSettings(spriteOf(rows, 3));
}

// Every cell of the active area differs from its neighbours: colours, blank cells in
// other colours and fill styles a hand-edited file brings in.
Sprite patterned(int width, int height) {
    // Starts from one blank cell and resizes it to width x height; the loop below then overwrites
    // every cell of that area.
    Sprite s = resizedSprite(withSettings(spriteOf({"."}, 3)), width, height);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int n = r * width + c;
            // n counts cells in reading order. For example, n = 8 gives style kDiagonalCross with
            // colour 8, and n = 10 gives style 3 with colour 10. Colours n % 16 of cells next to
            // each other in a row always differ, so any move of a cell shows up.
            s.at(r, c) = CellState{quint8(n % 9 == 8 ? kDiagonalCross : n % 7), quint8(n % 16)};
        }
    }
    return s;
}

} // namespace

class TestTransforms : public QObject {
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void cellsMoveWhole();
    void inverses_data();
    void inverses();
};

void TestTransforms::table_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<Transform>("transform");
    QTest::addColumn<QStringList>("after");

    // Three rows of four cells. Rotating gives four rows of three: the first new row ".41" is
    // column 0 read from the bottom row up.
    const QStringList s = {"12.3", "4.C.", "..E5"};
    QTest::newRow("flip horizontal")
        << s << Transform::FlipHorizontal << QStringList{"3.21", ".C.4", "5E.."};
    QTest::newRow("flip vertical")
        << s << Transform::FlipVertical << QStringList{"..E5", "4.C.", "12.3"};
    QTest::newRow("rotate clockwise")
        << s << Transform::RotateClockwise << QStringList{".41", "..2", "EC.", "5.3"};
    QTest::newRow("rotate counter-clockwise")
        << s << Transform::RotateCounterClockwise << QStringList{"3.5", ".CE", "2..", "14."};
    // Shifts wrap around. The first cell of each row goes to its end, so "12.3" becomes "2.31";
    // shift up moves the top row to the bottom the same way.
    QTest::newRow("shift left") << s << Transform::ShiftLeft << QStringList{"2.31", ".C.4", ".E5."};
    QTest::newRow("shift right") << s << Transform::ShiftRight
                                 << QStringList{"312.", ".4.C", "5..E"};
    QTest::newRow("shift up") << s << Transform::ShiftUp << QStringList{"4.C.", "..E5", "12.3"};
    QTest::newRow("shift down") << s << Transform::ShiftDown << QStringList{"..E5", "12.3", "4.C."};

    // A single row of 20 cells, so the rotations produce a sprite of 20 rows and one column.
    const QStringList row = {"123456789ABCDE.01234"};
    QTest::newRow("rotate a full-width row")
        << row << Transform::RotateClockwise
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "A",
                       "B", "C", "D", "E", ".", "0", "1", "2", "3", "4"};
    QTest::newRow("rotate a full-width row back")
        << row << Transform::RotateCounterClockwise
        << QStringList{"4", "3", "2", "1", "0", ".", "E", "D", "C", "B",
                       "A", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
    QTest::newRow("shift a single column up")
        << QStringList{"1", "2", "3"} << Transform::ShiftUp << QStringList{"2", "3", "1"};
    // A 1 x 1 sprite wraps onto itself.
    QTest::newRow("shift a single cell")
        << QStringList{"9"} << Transform::ShiftRight << QStringList{"9"};
    QTest::newRow("flip an odd width keeps the middle")
        << QStringList{"1.3", "45."} << Transform::FlipHorizontal << QStringList{"3.1", ".54"};
}

// Whole values are compared: the cells outside the new area must be blank in the
// background colour, and the colours and mode must stay.
void TestTransforms::table() {
    QFETCH(QStringList, before);
    QFETCH(Transform, transform);
    QFETCH(QStringList, after);
    QCOMPARE(transformedSprite(sample(before), transform), sample(after));
}

void TestTransforms::cellsMoveWhole() {
    Sprite s = sample({"..", ".."});
    s.at(0, 0) = CellState{3, 12};              // a hand-edited fill style
    s.at(1, 0) = CellState{kDiagonalCross, 10}; // blank, not in the background colour
    const Sprite flipped = flippedHorizontally(s);
    QCOMPARE(flipped.at(0, 1), (CellState{3, 12}));
    QCOMPARE(flipped.at(1, 1), (CellState{kDiagonalCross, 10}));
    // The cell that started at (0, 1) is blank, with colour 3 from spriteOf's second argument, and
    // it moves to (0, 0) unchanged.
    QCOMPARE(flipped.at(0, 0), (CellState{kDiagonalCross, 3}));
}

void TestTransforms::inverses_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // A non-square area, a single full-height column, and the full 20 x 20 grid.
    QTest::newRow("5 x 3") << 5 << 3;
    QTest::newRow("1 x 20") << 1 << 20;
    QTest::newRow("20 x 20") << 20 << 20;
}

void TestTransforms::inverses() {
    QFETCH(int, width);
    QFETCH(int, height);
    const Sprite s = patterned(width, height);

    QCOMPARE(flippedHorizontally(flippedHorizontally(s)), s);
    QCOMPARE(flippedVertically(flippedVertically(s)), s);
    QCOMPARE(rotatedCounterClockwise(rotatedClockwise(s)), s);
    QCOMPARE(rotatedClockwise(rotatedCounterClockwise(s)), s);
    // Two clockwise turns equal a half turn, which is checked against a horizontal flip followed
    // by a vertical one.
    QCOMPARE(rotatedClockwise(rotatedClockwise(s)), flippedVertically(flippedHorizontally(s)));
    QCOMPARE(shiftedLeft(shiftedRight(s)), s);
    QCOMPARE(shiftedUp(shiftedDown(s)), s);

    Sprite turned = s;
    for (int i = 0; i < 4; ++i)
        turned = rotatedClockwise(turned);
    QCOMPARE(turned, s);

    // A row of width cells returns to its start after width left shifts. Likewise, height down
    // shifts bring each column back.
    Sprite wrapped = s;
    for (int i = 0; i < width; ++i)
        wrapped = shiftedLeft(wrapped);
    QCOMPARE(wrapped, s);
    for (int i = 0; i < height; ++i)
        wrapped = shiftedDown(wrapped);
    QCOMPARE(wrapped, s);
    // With width 1, a left shift leaves the sprite as it was, so the check that a shift changes
    // something applies only to wider sprites.
    if (width > 1)
        QVERIFY(shiftedLeft(s) != s);
}

// Sets up the test run without creating widgets, since the transforms work only on sprite values.
QTEST_GUILESS_MAIN(TestTransforms)
#include "tst_transforms.moc"
