#include "core/models/ImageFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pastiva::ImageFile {

std::optional<QByteArray> read(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer
    // for ever. What was opened is then checked, not the name, so a link
    // swapped in between cannot lead anywhere else.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat status { };
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maximumBytes) {
        QByteArray data;
        data.resize(static_cast<qsizetype>(status.st_size));
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t got = ::read(descriptor, data.data() + done, static_cast<size_t>(data.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        // A file that shrank meanwhile gives what it still had.
        data.truncate(done);
        bytes = std::move(data);
    }
    ::close(descriptor);
    return bytes;
}

} // namespace pastiva::ImageFile
