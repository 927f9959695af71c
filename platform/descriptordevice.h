#pragma once

#include <QIODevice>

/**
 * A write-only device straight onto a file descriptor that it does not own: every write is
 * whole or fails, and a failure keeps the system's reason ("No space left on device"), where a
 * QFile that has written part of a block reports only an unknown error.
 */
class DescriptorDevice final : public QIODevice {
    Q_OBJECT

public:
    explicit DescriptorDevice(int fd, QObject* parent = nullptr);

    /** The system's error number of the failed write; 0 while none has failed. */
    int errorNumber() const { return m_errorNumber; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    int m_fd;
    int m_errorNumber = 0;
};
