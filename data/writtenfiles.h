#pragma once

#include <QFile>
#include <QStringList>

/** Files written by a Save as, removed again unless the Save as completes. */
class WrittenFiles final {
public:
    WrittenFiles() = default;
    ~WrittenFiles()
    {
        for (const QString& path : m_paths)
            QFile::remove(path);
    }
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;

    void add(const QString& path) { m_paths << path; }
    void keep() { m_paths.clear(); }

private:
    QStringList m_paths;
};
