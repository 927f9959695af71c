#pragma once

#include <QString>

/** The base path and the files named from it, set once at start-up. */
class ProgramPaths final {
public:
    /**
     * The program path, made absolute against `startDirectory` (so that the profile stays put when
     * a load changes the current directory) and cut at its last '.'. A path without '.' is kept.
     */
    static QString basePathFrom(const QString& argv0, const QString& startDirectory);

    static void setBasePath(const QString& basePath);
    static QString basePath();
    static QString profilePath();
    static QString helpPath();
};
