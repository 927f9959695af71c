#pragma once

// The environment of a test's child process with a library of ours loaded first (LD_PRELOAD),
// one that makes the reads or writes of one file fail part way.

#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment preloading(const QString& library)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), library);
    // AddressSanitizer wants its library loaded first; the interposed functions come first here.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    return environment;
}
