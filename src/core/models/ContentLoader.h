#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

namespace pastiva {

// Where the bytes of a stored content are read from while they are not in
// memory: the store leaves all but the shortest in its file until someone
// asks for them. Used on the thread that opened it.
class ContentLoader {
public:
    virtual ~ContentLoader() = default;

    // The bytes of content `contentId`; none when they cannot be read.
    virtual std::optional<QByteArray> contentValue(qint64 contentId) = 0;
    // At most `length` of those bytes from `offset`; none when they cannot be read.
    virtual std::optional<QByteArray> contentPiece(qint64 contentId, qsizetype offset, qsizetype length) = 0;
    // A loader of the same bytes with a connection of its own, for work on
    // another thread; none when it cannot be opened.
    virtual std::shared_ptr<ContentLoader> openAnother() const = 0;

protected:
    ContentLoader() = default;
    ContentLoader(const ContentLoader &) = default;
    ContentLoader &operator=(const ContentLoader &) = default;
};

} // namespace pastiva
