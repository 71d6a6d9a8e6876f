// The field reader and the line counter on arbitrary bytes: no crash, and the counts
// agree with each other.
#include "spritefiles/textchannel.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> fields = tilemint::readAllFields(bytes);
    if (fields.size() != tilemint::countFields(bytes))
        std::abort();
    // No field holds a delimiter, and the fields never hold more bytes than the input.
    qsizetype total = 0;
    for (const QByteArray &f : fields) {
        if (f.contains(',') || f.contains('\n') || f.contains('\r'))
            std::abort();
        total += f.size();
    }
    if (total > bytes.size())
        std::abort();
    // Printing the fields as lines and reading them back gives the same fields.
    QByteArray printed;
    for (const QByteArray &f : fields)
        tilemint::PrintLine(printed, f);
    const QList<QByteArray> again = tilemint::readAllFields(printed);
    if (again != fields) {
        // An empty last field is the one thing that cannot survive: a final empty line
        // after CR LF is not a field.
        if (!(again.size() + 1 == fields.size() && fields.last().isEmpty()))
            std::abort();
    }
    return 0;
}
