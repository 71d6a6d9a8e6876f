// The converter's floor: the least a command-line Qt program that reads a sprite file and
// writes a file costs. It makes a QCoreApplication, reads INPUT whole and writes its bytes
// to OUTPUT. Built twice: linking Qt Core alone, as tilemint-convert does (its image code
// is a plugin loaded at the first image), and Qt Core and Gui, which shows what linking
// Qt Gui would cost every run.
//
//   tilemint_convert_floor INPUT OUTPUT
#include <QCoreApplication>
#include <QFile>
#ifdef FLOOR_WITH_GUI
#include <QImage>
#endif

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
#ifdef FLOOR_WITH_GUI
    // Not set in a run; keeps Qt Gui among the libraries the program loads.
    if (qEnvironmentVariableIsSet("TILEMINT_FLOOR_IMAGE"))
        return QImage(args.at(1)).isNull() ? 1 : 0;
#endif
    QFile in(args.at(1));
    QFile out(args.at(2));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return 1;
    return out.write(in.readAll()) < 0 ? 1 : 0;
}
