#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// What a program started by a test printed and how it ended (status −1 when it crashed or
// did not finish within a minute).
struct ProgramRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline ProgramRun runProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " did not finish";
    ProgramRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Reads a running program's standard error into `log` until it holds `line` as a whole line;
// false when the time runs out or the program ends first.
inline bool waitForLogLine(QProcess &process, QString &log, const QString &line, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        process.waitForReadyRead(100);
        log += QString::fromUtf8(process.readAllStandardError());
        if (log.split('\n').contains(line))
            return true;
        if (process.state() == QProcess::NotRunning)
            break;
    }
    return false;
}

#ifdef OV_OVTOOL
// ovtool, as the test program was built with it.
inline ProgramRun runOvtool(const QStringList &args)
{
    return runProgram(QStringLiteral(OV_OVTOOL), args);
}
#endif
