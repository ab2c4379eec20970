#include "core/automation/Automation.h"

#include "core/clipboard/Clipboard.h"
#include "core/history/History.h"
#include "core/models/ImageFile.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/HtmlText.h"
#include "core/text/Utf8.h"
#include "files/PrivateFiles.h"
#include "platform/PasteboardType.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace pastiva {

namespace {

// The text of the bytes read as UTF-8, with U+FFFD where they are not;
// `valid` says whether they all were.
QString decoded(const QByteArray &bytes, bool *valid = nullptr)
{
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

// That text as UTF-8. Valid bytes are that text as they stand, shared rather
// than copied, unless they begin with a byte-order mark, which the text
// leaves out.
std::optional<QByteArray> utf8(const std::optional<QByteArray> &bytes, bool *valid = nullptr)
{
    if (!bytes)
        return std::nullopt;
    if (!bytes->startsWith("\xEF\xBB\xBF") && Utf8::isValid(*bytes)) {
        if (valid)
            *valid = true;
        return bytes;
    }
    return decoded(*bytes, valid).toUtf8();
}

// HTML in whatever encoding the copying program used, as the titles read it;
// markup in no encoding we know is still given, with U+FFFD where it fails.
std::optional<QString> html(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return std::nullopt;
    if (auto text = HtmlText::decode(*bytes))
        return text;
    return decoded(*bytes);
}

Automation::Failure notFound()
{
    return {Automation::Error::notFound, Automation::notFoundMessage()};
}

} // namespace

QString Automation::notFoundMessage()
{
    return QCoreApplication::translate("Automation", "Clipboard item not found");
}

Automation::Automation(History &history, const Defaults &defaults, QString documentsDirectory)
    : m_history(history)
    , m_defaults(defaults)
    , m_documentsDirectory(std::move(documentsDirectory))
{
}

DecoratorPtr Automation::resolve(int number) const
{
    const auto index = static_cast<qsizetype>(number) - positionOffset;
    const auto &items = m_history.items();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

Automation::Result<HistoryItemAppEntity> Automation::get(bool selected, int number) const
{
    const auto item = itemToGet(selected, number);
    if (const auto *failure = std::get_if<Failure>(&item))
        return *failure;
    return entityOf(*std::get<HistoryItemPtr>(item), m_documentsDirectory);
}

Automation::Result<HistoryItemPtr> Automation::itemToGet(bool selected, int number) const
{
    const auto decorator = selected ? m_history.selectedItem() : resolve(number);
    if (!decorator)
        return notFound();
    return decorator->item();
}

Automation::Result<HistoryItemAppEntity> Automation::entityOf(
    const HistoryItem &item, const QString &documentsDirectory)
{
    HistoryItemAppEntity entity;
    const auto textBytes = item.contentData({PasteboardType::string()});
    bool validText = true;
    entity.text = utf8(textBytes, &validText);
    if (!validText)
        entity.textBytes = textBytes;
    entity.html = html(item.contentData({PasteboardType::html()}));
    // A URI list may hold web addresses too; only file: ones are files.
    for (const auto &url : item.fileURLs()) {
        auto &slot = url.isLocalFile() ? entity.file : entity.url;
        if (!slot)
            slot = url;
        if (url.isLocalFile())
            entity.files << url;
    }
    auto image = item.contentData(
        {PasteboardType::tiff(), PasteboardType::png(), PasteboardType::jpeg(), PasteboardType::heic()});
    if (!image && item.hasImageContent() && entity.file)
        image = ImageFile::read(entity.file->toLocalFile());
    if (image) {
        QString path, error;
        if (!writeImage(*image, documentsDirectory, &path, &error))
            return Failure{Error::writeFailed, error};
        entity.image = path;
    }
    entity.richText = utf8(item.contentData({PasteboardType::rtf()}));
    return entity;
}

bool Automation::writeImage(const QByteArray &data, const QString &directory, QString *path, QString *error)
{
    if (!PrivateFiles::makeDirectory(directory, error))
        return false;
    // Written as it is stored, whatever the format; readable by the user only.
    *path = QDir(directory).filePath(QStringLiteral("image.png"));
    return PrivateFiles::replaceFile(*path, data, error);
}

Automation::Result<QString> Automation::select(int number)
{
    const auto decorator = resolve(number);
    if (!decorator)
        return notFound();
    const auto title = decorator->title();
    if (!m_history.select(decorator))
        return Failure{Error::clipboardUnavailable, m_history.clipboard().lastWriteError()};
    return title;
}

Automation::Result<Automation::Done> Automation::deleteItem(int number)
{
    const auto decorator = resolve(number);
    if (!decorator)
        return notFound();
    m_history.deleteItem(decorator);
    return Done{};
}

Automation::Result<Automation::Done> Automation::clear(bool confirmed)
{
    if (!confirmed && !m_defaults.value(Keys::suppressClearAlert))
        return Failure{Error::declined,
            QCoreApplication::translate("Automation", "Clearing the clipboard history was not confirmed")};
    m_history.clear();
    return Done{};
}

} // namespace pastiva
