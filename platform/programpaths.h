#pragma once

#include <QString>

/**
 * The base path and the files named from it, set once at start-up. A program in a folder of its
 * own (a build) keeps its profile and help beside itself; an installed one, or one whose folder
 * the user cannot write, keeps the profile in the user's configuration folder, and an installed
 * one finds its help in its data folder.
 */
class ProgramPaths final {
public:
    /**
     * The program path, made absolute against `startDirectory` (so that the profile stays put when
     * a load changes the current directory) and cut at its last '.'. A path without '.' is kept.
     */
    static QString basePathFrom(const QString& argv0, const QString& startDirectory);

    /** Sets the base path and settles, once, where the profile and the help file are. */
    static void setBasePath(const QString& basePath);
    static QString basePath();
    static QString profilePath();
    static QString helpPath();

    /** Whether the program at `basePath` is installed: its folder is beside share/korvalo/. */
    static bool isInstalled(const QString& basePath);
    /** Base path + ".ini" when `besideTheProgram`, otherwise the user's profile. */
    static QString profilePathFor(const QString& basePath, bool besideTheProgram);
    /** $XDG_CONFIG_HOME/korvalo/korvalo.ini; ~/.config stands for a variable unset, empty or not absolute. */
    static QString userProfilePath();
    /** share/korvalo/korvalo.hlp of an installed program, otherwise base path + ".hlp". */
    static QString helpPathFor(const QString& basePath);
};
