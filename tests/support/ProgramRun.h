#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pastiva::test {

// What a program another process ran said and how it ended.
struct ProgramRun {
    int status = -1;
    QString out;
    QString error;
};

// Runs `program` to its end with `input` on its standard input.
inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(), const QByteArray &input = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError())};
}

} // namespace pastiva::test
