#pragma once

// Shared by the fuzz targets: the input as a byte array, a scratch folder for targets
// that go through real files, and a check that reports what went wrong before it
// aborts (libFuzzer then keeps the input).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tilemint::fuzz {

// A command line from fuzz input: the arguments are the pieces between NUL bytes.
inline QStringList argumentsOf(const QByteArray &bytes) {
    QStringList out;
    for (const QByteArray &part : bytes.split('\0'))
        out << QString::fromUtf8(part);
    return out;
}

inline QByteArray bytesOf(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// A folder that lives as long as the fuzzer, in memory where the system has such a
// folder, so writing a file for every input stays cheap.
inline QString scratchFolder() {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/tilemint-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tilemint-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        std::abort();
    }
    return dir.path();
}

// Writes the bytes to a file of the scratch folder and gives its path.
inline QString scratchFile(const QString &name, const QByteArray &bytes) {
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// Keeps Qt's own warnings (a decoder's complaint about a broken file, which every other
// input brings) out of the log; a fatal message is still printed.
inline void silenceQtWarnings() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

[[noreturn]] inline void fail(const char *what, const char *file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

} // namespace tilemint::fuzz

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::tilemint::fuzz::fail(#cond, __FILE__, __LINE__);                                     \
    } while (0)
