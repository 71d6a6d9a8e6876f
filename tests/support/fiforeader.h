#pragma once

// Reads everything written into a FIFO, on a thread of its own, until the writer closes
// it: a test writes into the FIFO, then takes the bytes from bytes().

#include <QByteArray>
#include <QFile>
#include <QString>

#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace tilemint::testing {

class FifoReader {
public:
    explicit FifoReader(const QString &path)
        : thread_([this, native = QFile::encodeName(path)] {
              const int fd = ::open(native.constData(), O_RDONLY);
              char buffer[4096];
              ssize_t n = 0;
              while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
                  bytes_.append(buffer, n);
              if (fd >= 0)
                  ::close(fd);
          }) {}
    ~FifoReader() {
        if (thread_.joinable())
            thread_.join();
    }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    // Waits for the writer to close the FIFO.
    const QByteArray &bytes() {
        if (thread_.joinable())
            thread_.join();
        return bytes_;
    }

private:
    QByteArray bytes_;
    std::thread thread_;
};

} // namespace tilemint::testing
