#pragma once

#include "core/models/HistoryItemContent.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pastiva {

class HistoryItemKeeper;

// One copy: every pasteboard type it had, when it was first and last copied,
// how often, from which application, its title and its optional pin letter.
// Shared: the store, the history and background work may all hold one.
class HistoryItem final : public std::enable_shared_from_this<HistoryItem> {
public:
    using Contents = std::vector<HistoryItemContent>;

    // Both copy times now, one copy, no title, application or pin.
    static std::shared_ptr<HistoryItem> create(Contents contents = {});

    qint64 id() const { return m_id; } // 0 until first saved
    bool isDeleted() const { return m_deleted; }

    const std::optional<QString> &application() const { return m_application; }
    void setApplication(std::optional<QString> application);
    const QDateTime &firstCopiedAt() const { return m_firstCopiedAt; }
    void setFirstCopiedAt(const QDateTime &time);
    const QDateTime &lastCopiedAt() const { return m_lastCopiedAt; }
    void setLastCopiedAt(const QDateTime &time);
    int numberOfCopies() const { return m_numberOfCopies; }
    void setNumberOfCopies(int count);
    const std::optional<QString> &pin() const { return m_pin; }
    void setPin(std::optional<QString> pin);
    const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    const Contents &contents() const { return m_contents; }
    void setContents(Contents contents);
    // How many readings of the image's text were begun and did not finish
    // (cut short, or the program ended first); 0 once one finished, none
    // when not known (a record of an earlier version).
    const std::optional<int> &recognitionTries() const { return m_recognitionTries; }
    void setRecognitionTries(std::optional<int> tries);

    // Derived views, computed from the contents on every call.
    std::optional<QByteArray> contentData(const QStringList &types) const;
    QList<QByteArray> allContentData(const QStringList &types) const;
    QList<QUrl> fileURLs() const;
    // Where image() decodes from, gathered without decoding or opening any
    // file: for decoding off the main thread.
    struct ImageSource {
        std::optional<QByteArray> bytes;
        QString file; // when the image is the file a file URL names
        // The bytes, or the file's; none when the file cannot be read.
        std::optional<QByteArray> encoded() const;
        // The image, decoded at most `maximumPixels` large (scaled down while
        // decoding where the format can) when that is zero or more.
        QImage decode(qint64 maximumPixels = -1) const;
        // The size decode() gives, read from the image's header without
        // decoding it; invalid when the header does not tell.
        QSize decodedSize(qint64 maximumPixels = -1) const;
    };
    ImageSource imageSource() const;
    QImage image() const;
    // Whether a content has an image type, without decoding anything.
    bool hasImageContent() const;
    std::optional<QString> rtf() const; // plain text of the RTF content
    // Plain text of the HTML content; `characters` as for previewableText().
    std::optional<QString> html(qsizetype characters = -1) const;
    std::optional<qint64> modified() const;
    // With `characters` zero or more, a long text may end after more than
    // that many characters, the first `characters` whole: what a view that
    // shows no more needs, at a cost that does not grow with the copy.
    QString previewableText(qsizetype characters = -1) const;
    // The text the copy itself carries (its files' paths, plain text, RTF or
    // HTML), as previewableText() finds it, without falling back to the title.
    QString carriedText(qsizetype characters = -1) const;

    // Whether this item already holds every non-transient content of `other`
    // byte for byte (this one may hold more).
    bool supersedes(const HistoryItem &other) const;
    // The contents supersedes() compares: all but the transient ones.
    QList<const HistoryItemContent *> lastingContents() const;
    // Whether this item holds each of `contents` byte for byte.
    bool holdsAll(const QList<const HistoryItemContent *> &contents) const;

    // The title for the current contents, special symbols shown as asked. For
    // an image without text of its own it is empty, and its store reads the
    // image's text to fill it in later.
    QString generateTitle(bool showSpecialSymbols);
    // A title keeps this many characters and one more.
    static constexpr qsizetype titleLength = 1000;
    // The title rule for a text, without recognition.
    static QString titleFromText(const QString &text, bool showSpecialSymbols);

    // The pasteboard types left out when comparing two copies.
    static const QStringList &transientTypes();

    // Observers hear of every change of a stored field, synchronously.
    enum class Field {
        application,
        firstCopiedAt,
        lastCopiedAt,
        numberOfCopies,
        pin,
        title,
        contents,
        recognitionTries
    };
    using Observer = std::function<void(Field)>;
    int observe(Observer observer);
    void unobserve(int token);

private:
    friend class ModelContext;
    struct Token { };

public:
    explicit HistoryItem(Token);

private:
    bool universalClipboardText() const;
    bool universalClipboardImage() const;
    void changed(Field field);

    qint64 m_id = 0;
    std::optional<QString> m_application;
    QDateTime m_firstCopiedAt;
    QDateTime m_lastCopiedAt;
    int m_numberOfCopies = 1;
    std::optional<QString> m_pin;
    QString m_title;
    Contents m_contents;
    std::optional<int> m_recognitionTries = 0;

    HistoryItemKeeper *m_keeper = nullptr; // the store holding it, if any
    quint64 m_storeOrder = 0; // the context's: rises with every record it takes in
    bool m_deleted = false;
    bool m_contentsChanged = false;
    quint64 m_contentsVersion = 0; // counts setContents(), for saves written meanwhile
    // Few per item (its decorator, a merge in progress): a vector costs a
    // long history far less than a map node each.
    std::vector<std::pair<int, Observer>> m_observers;
    int m_nextObserver = 0;
};

using HistoryItemPtr = std::shared_ptr<HistoryItem>;

} // namespace pastiva
