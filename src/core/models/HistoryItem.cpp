/*
 * Holds one copy's contents and the fields stored with it, and derives file addresses, images,
 * plain text and a title from the contents on demand. Setters report through changed(), which
 * tells the keeper first and the observers after it. Preview and title both rest on carriedText(),
 * which tries the forms of text in a fixed order; an image without text is handed to the keeper
 * for recognition instead. Two copies are compared by their lasting contents, each looked up in
 * the other item by size, type and bytes.
 */
#include "core/models/HistoryItem.h"

#include "core/models/HistoryItemKeeper.h"
#include "core/models/ImageFile.h"
#include "core/text/Graphemes.h"
#include "core/text/HtmlText.h"
#include "core/text/RtfReader.h"
#include "platform/EncodedImage.h"
#include "platform/PasteboardType.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace pastiva {

using namespace Qt::StringLiterals;

namespace {

const QStringList &imageTypes()
{
    static const QStringList types{
        PasteboardType::tiff(), PasteboardType::png(), PasteboardType::jpeg(), PasteboardType::heic()};
    return types;
}

// None for bytes that are not valid UTF-8, where QString::fromUtf8() would put replacement
// characters. Stateless makes a sequence cut short at the end an error as well, instead of holding
// it back for more input.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The text of UTF-8 bytes, or with `characters` zero or more a prefix of it
// holding more than that many characters: decoding 200 MB for a title of a
// thousand characters would take the memory of the text twice over.
QString utf8Prefix(const QByteArray &bytes, qsizetype characters)
{
    if (characters < 0)
        return QString::fromUtf8(bytes);
    // A character takes at least one byte, so fewer bytes than this could not be enough. For 1001
    // characters, 1002 bytes are tried first, then 2004, then 4008, until the text is long enough
    // or the bytes run out.
    for (qsizetype take = characters + 1;; take *= 2) {
        if (take >= bytes.size())
            return QString::fromUtf8(bytes);
        // Stateful: a sequence cut at the end is held back, not replaced.
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(QByteArrayView(bytes).first(take));
        // More than asked for, not just as many: the last character may still lack a combining
        // mark that lies past the cut.
        if (Graphemes::count(text) > characters)
            return text;
    }
}

bool isImage(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    // A quick test of whether a format handler knows the data; decoding may still fail later.
    return reader.canRead();
}

// Each space of the first match of `pattern` becomes a middle dot, so that
// leading and trailing spaces stay visible in a one-line title.
void markSpaces(QString &text, const QRegularExpression &pattern)
{
    const auto match = pattern.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), QString(match.capturedLength(), u'·'));
}

} // namespace

// One reading of the clock serves both times, so they start out equal. This relies on
// m_firstCopiedAt being declared before m_lastCopiedAt.
HistoryItem::HistoryItem(Token)
    : m_firstCopiedAt(QDateTime::currentDateTimeUtc())
    , m_lastCopiedAt(m_firstCopiedAt)
{
}

std::shared_ptr<HistoryItem> HistoryItem::create(Contents contents)
{
    // The item must be owned by a shared_ptr, or shared_from_this() in generateTitle() would
    // throw.
    auto item = std::make_shared<HistoryItem>(Token{});
    // Put in directly: a new item has no keeper or observer to tell, and m_contentsChanged stays
    // false.
    item->m_contents = std::move(contents);
    return item;
}

const QStringList &HistoryItem::transientTypes()
{
    static const QStringList types{PasteboardType::modified(), PasteboardType::fromPastiva(),
        PasteboardType::linkPresentationMetadata(), PasteboardType::customPasteboardData(), PasteboardType::source()};
    return types;
}

void HistoryItem::changed(Field field)
{
    if (m_keeper)
        m_keeper->itemChanged(*this);
    // A copy: an observer may stop observing while it is told.
    const auto observers = m_observers;
    // An observer removed by an earlier one in this round is still called, and one added meanwhile
    // first hears of the next change.
    for (const auto &[token, observer] : observers)
        observer(field);
}

int HistoryItem::observe(Observer observer)
{
    // Tokens rise from 1 and are not handed out again after unobserve(), so a stale one removes
    // nothing.
    m_observers.emplace_back(++m_nextObserver, std::move(observer));
    return m_nextObserver;
}

void HistoryItem::unobserve(int token)
{
    std::erase_if(m_observers, [token](const auto &entry) { return entry.first == token; });
}

void HistoryItem::setApplication(std::optional<QString> application)
{
    // As in the other setters of single fields, an equal value is no change: an observer that sets
    // the same value again starts no new round.
    if (m_application != application) {
        m_application = std::move(application);
        changed(Field::application);
    }
}

void HistoryItem::setFirstCopiedAt(const QDateTime &time)
{
    if (m_firstCopiedAt != time) {
        m_firstCopiedAt = time;
        changed(Field::firstCopiedAt);
    }
}

void HistoryItem::setLastCopiedAt(const QDateTime &time)
{
    if (m_lastCopiedAt != time) {
        m_lastCopiedAt = time;
        changed(Field::lastCopiedAt);
    }
}

void HistoryItem::setNumberOfCopies(int count)
{
    if (m_numberOfCopies != count) {
        m_numberOfCopies = count;
        changed(Field::numberOfCopies);
    }
}

void HistoryItem::setPin(std::optional<QString> pin)
{
    if (m_pin != pin) {
        m_pin = std::move(pin);
        changed(Field::pin);
    }
}

void HistoryItem::setTitle(const QString &title)
{
    if (m_title != title) {
        m_title = title;
        changed(Field::title);
    }
}

void HistoryItem::setRecognitionTries(std::optional<int> tries)
{
    if (m_recognitionTries != tries) {
        m_recognitionTries = tries;
        changed(Field::recognitionTries);
    }
}

void HistoryItem::setContents(Contents contents)
{
    // The contents may come from an item about to be deleted (a merge): their
    // bytes must not depend on its rows.
    for (auto &content : contents)
        content.makeResident();
    // The keeper is told on both sides of the swap, so it can still see the old contents in the
    // first call and finds the new ones in the second. There is no test for equal contents: each
    // call counts as a change.
    if (m_keeper)
        m_keeper->contentsChanging(*this);
    m_contents = std::move(contents);
    if (m_keeper)
        m_keeper->contentsChanged(*this);
    m_contentsChanged = true;
    ++m_contentsVersion;
    changed(Field::contents);
}

std::optional<QByteArray> HistoryItem::contentData(const QStringList &types) const
{
    // The order of the contents decides, not that of `types`: with a PNG stored before a TIFF,
    // asking for image types gives the PNG. If the first match has no readable bytes, later ones
    // are not tried.
    for (const auto &content : m_contents) {
        if (types.contains(content.type()))
            return content.value();
    }
    return std::nullopt;
}

QList<QByteArray> HistoryItem::allContentData(const QStringList &types) const
{
    QList<QByteArray> values;
    for (const auto &content : m_contents) {
        if (!types.contains(content.type()))
            continue;
        // Contents without readable bytes are passed over, so the list may be shorter than the
        // number of matches.
        if (auto value = content.value())
            values << std::move(*value);
    }
    return values;
}

bool HistoryItem::universalClipboardText() const
{
    return contentData({PasteboardType::universalClipboard()}).has_value()
        && contentData({PasteboardType::html(), PasteboardType::tiff(), PasteboardType::png(), PasteboardType::jpeg(),
                           PasteboardType::rtf(), PasteboardType::string(), PasteboardType::heic()})
               .has_value();
}

bool HistoryItem::universalClipboardImage() const
{
    if (!contentData({PasteboardType::universalClipboard()}).has_value())
        return false;
    const auto urls = fileURLs();
    // Only the first address counts, and its suffix must be exactly "jpeg": photo.jpg does not
    // pass.
    return !urls.isEmpty() && QFileInfo(urls.first().path()).suffix() == u"jpeg";
}

QList<QUrl> HistoryItem::fileURLs() const
{
    // Such a copy brings its text or image along, so any file address in it is ignored.
    if (universalClipboardText())
        return {};
    QList<QUrl> urls;
    for (auto bytes : allContentData({PasteboardType::fileURL()})) {
        // Stored before a NUL ending a file list was stripped on reading.
        while (bytes.endsWith('\0'))
            bytes.chop(1);
        const auto text = decodeUtf8(bytes);
        if (!text)
            continue;
        const QUrl url(*text, QUrl::StrictMode);
        // A text without a scheme, such as a bare path, is relative and left out.
        if (url.isValid() && !url.isRelative())
            urls << url;
    }
    return urls;
}

bool HistoryItem::hasImageContent() const
{
    // An image type counts here even when its bytes cannot be read; imageSource() then has no
    // bytes to give.
    return std::any_of(m_contents.begin(), m_contents.end(), [](const HistoryItemContent &content) {
        return imageTypes().contains(content.type());
    }) || universalClipboardImage();
}

HistoryItem::ImageSource HistoryItem::imageSource() const
{
    if (auto bytes = contentData(imageTypes()))
        return ImageSource{std::move(bytes), {}};
    // Calling first() needs a list that is not empty, which universalClipboardImage() has just
    // made sure of.
    if (universalClipboardImage())
        return ImageSource{std::nullopt, fileURLs().first().toLocalFile()};
    return {};
}

std::optional<QByteArray> HistoryItem::ImageSource::encoded() const
{
    if (bytes)
        return bytes;
    return ImageFile::read(file);
}

QImage HistoryItem::ImageSource::decode(qint64 maximumPixels) const
{
    const auto data = encoded();
    return data ? EncodedImage::decode(*data, maximumPixels) : QImage();
}

QSize HistoryItem::ImageSource::decodedSize(qint64 maximumPixels) const
{
    const auto data = encoded();
    return data ? EncodedImage::decodedSize(*data, maximumPixels) : QSize();
}

QImage HistoryItem::image() const
{
    return imageSource().decode();
}

std::optional<QString> HistoryItem::rtf() const
{
    const auto bytes = contentData({PasteboardType::rtf()});
    return bytes ? RtfReader::plainText(*bytes) : std::nullopt;
}

std::optional<QString> HistoryItem::html(qsizetype characters) const
{
    const auto bytes = contentData({PasteboardType::html()});
    return bytes ? HtmlText::plainText(*bytes, characters) : std::nullopt;
}

std::optional<qint64> HistoryItem::modified() const
{
    const auto bytes = contentData({PasteboardType::modified()});
    if (!bytes)
        return std::nullopt;
    // The whole text must be the number: "-5" passes, while "5" followed by a newline does not,
    // though toLongLong() would ignore the blank.
    static const QRegularExpression decimal(u"\\A[+-]?[0-9]+\\z"_s);
    const auto text = decodeUtf8(*bytes);
    if (!text || !decimal.match(*text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    // A number too large for 64 bits passes the pattern but fails the conversion, and gives none.
    return ok ? std::optional(value) : std::nullopt;
}

QString HistoryItem::previewableText(qsizetype characters) const
{
    if (auto text = carriedText(characters); !text.isEmpty())
        return text;
    return m_title;
}

QString HistoryItem::carriedText(qsizetype characters) const
{
    // A local file by its path, as file managers and shells show it; any
    // other address whole. Each of them, in order.
    QStringList paths;
    for (const auto &url : fileURLs()) {
        // A file URL that names a host is not a local path, so it is shown as an address, its
        // percent escapes decoded (%20 as a space). One that does not decode to valid UTF-8 is
        // left out.
        if (url.isLocalFile() && url.host().isEmpty())
            paths << url.toLocalFile();
        else if (auto path = decodeUtf8(QByteArray::fromPercentEncoding(url.toEncoded())))
            paths << *path;
    }
    if (auto text = paths.join(u'\n'); !text.isEmpty())
        return text;
    if (const auto bytes = contentData({PasteboardType::string()})) {
        // An empty text does not end the search: RTF and then HTML are still tried.
        if (auto text = utf8Prefix(*bytes, characters); !text.isEmpty())
            return text;
    }
    if (auto text = rtf(); text && !text->isEmpty())
        return *text;
    if (auto text = html(characters); text && !text->isEmpty())
        return *text;
    return {};
}

bool HistoryItem::supersedes(const HistoryItem &other) const
{
    // When `other` has no contents, or just transient ones, the list is empty and the answer is
    // true.
    return holdsAll(other.lastingContents());
}

// The pointers lead into m_contents, so they hold only while this item lives and until
// setContents() replaces its contents.
QList<const HistoryItemContent *> HistoryItem::lastingContents() const
{
    const auto &transient = transientTypes();
    QList<const HistoryItemContent *> lasting;
    for (const auto &content : m_contents) {
        if (!transient.contains(content.type()))
            lasting << &content;
    }
    return lasting;
}

bool HistoryItem::holdsAll(const QList<const HistoryItemContent *> &contents) const
{
    // Order and repeats do not matter: two equal contents in the list may both be matched by the
    // same one here.
    return std::all_of(contents.begin(), contents.end(), [this](const HistoryItemContent *theirs) {
        // Sizes first: the cheapest test, and it spares reading stored bytes.
        return std::any_of(m_contents.begin(), m_contents.end(), [theirs](const HistoryItemContent &ours) {
            return ours.byteCount() == theirs->byteCount() && ours.type() == theirs->type()
                && ours.hasSameValue(*theirs);
        });
    });
}

// Returns the title without setting it, but may start recognition on the way. It asks for one
// character more than titleLength, and utf8Prefix() stops early only with still more than that, so
// a long text is not mistaken for one that fits.
QString HistoryItem::generateTitle(bool showSpecialSymbols)
{
    // A copy that carries its text (a spreadsheet's cells beside their
    // picture) is titled by it: recognition would only guess at that text.
    if (auto text = carriedText(titleLength + 1); !text.isEmpty())
        return titleFromText(text, showSpecialSymbols);
    // Whether there is an image is decided from its header (or the file it is
    // in); the pixels are decoded off the main thread when recognition gets to
    // this item.
    if (const auto source = imageSource(); source.bytes ? isImage(*source.bytes) : !source.file.isEmpty()) {
        // Without a keeper nothing is recognised and the title is just empty. The shared pointer
        // lets the keeper hold on to the item meanwhile.
        if (m_keeper)
            m_keeper->recognizeText(shared_from_this());
        return {};
    }
    // With neither text nor image to go by, the present title goes through the rule again.
    return titleFromText(m_title, showSpecialSymbols);
}

QString HistoryItem::titleFromText(const QString &text, bool showSpecialSymbols)
{
    QString title = Graphemes::shortened(text, titleLength);
    // Trimming comes after the cut, so a long text that begins with many blanks gets a shorter
    // title. Newlines and tabs inside the title stay.
    if (!showSpecialSymbols)
        return title.trimmed();
    static const QRegularExpression leading(u"^ +"_s);
    static const QRegularExpression trailing(u" +$"_s);
    // Done before newlines are replaced, because $ also matches just before a final newline. A
    // title of spaces alone is marked whole by the first pass, and the second finds none.
    markSpaces(title, leading);
    markSpaces(title, trailing);
    title.replace(u'\n', u"⏎"_s);
    title.replace(u'\t', u"⇥"_s);
    return title;
}

} // namespace pastiva
