#pragma once

// Runs a program of the project as a real process and keeps what it said: the tests of
// the command line use it with their own set-up in the child (a user, a size limit).

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace tilemint::testing {

struct Run {
    int status = -1; // -1: it did not end normally within 30 s
    QByteArray out;
    QByteArray err;
};

// childSetup, when given, runs in the child before the program starts.
inline Run runProgram(const QString &program, const QStringList &arguments, const QString &folder,
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                      const std::function<void()> &childSetup = {}) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(env);
    if (childSetup)
        p.setChildProcessModifier(childSetup);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace tilemint::testing
