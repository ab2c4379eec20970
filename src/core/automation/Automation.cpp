#include "core/automation/Automation.h"

#include "core/history/History.h"
#include "core/models/PasteboardType.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace pastiva {

namespace {

std::optional<QString> utf8(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return std::nullopt;
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Automation::Failure notFound()
{
    return {Automation::Error::notFound, Automation::notFoundMessage()};
}

} // namespace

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
    const auto decorator = selected ? m_history.selectedItem() : resolve(number);
    if (!decorator)
        return notFound();

    const auto &item = *decorator->item();
    HistoryItemAppEntity entity;
    entity.text = utf8(item.contentData({PasteboardType::string()}));
    entity.html = utf8(item.contentData({PasteboardType::html()}));
    if (const auto urls = item.fileURLs(); !urls.isEmpty())
        entity.file = urls.first();
    auto image = item.contentData(
        {PasteboardType::tiff(), PasteboardType::png(), PasteboardType::jpeg(), PasteboardType::heic()});
    if (!image && item.hasImageContent() && entity.file) {
        QFile file(entity.file->toLocalFile());
        if (file.open(QIODevice::ReadOnly))
            image = file.readAll();
    }
    if (image) {
        QString path, error;
        if (!writeImage(*image, &path, &error))
            return Failure{Error::writeFailed, error};
        entity.image = path;
    }
    entity.richText = utf8(item.contentData({PasteboardType::rtf()}));
    return entity;
}

bool Automation::writeImage(const QByteArray &data, QString *path, QString *error) const
{
    if (!QDir().mkpath(m_documentsDirectory)) {
        *error = QStringLiteral("Cannot create the directory %1").arg(m_documentsDirectory);
        return false;
    }
    // Written as it is stored, whatever the format; readable by the user only.
    *path = QDir(m_documentsDirectory).filePath(QStringLiteral("image.png"));
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(*path, file.errorString());
        return false;
    }
    return true;
}

Automation::Result<QString> Automation::select(int number)
{
    const auto decorator = resolve(number);
    if (!decorator)
        return notFound();
    const auto title = decorator->title();
    m_history.select(decorator);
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
        return Failure{Error::declined, QStringLiteral("Clearing the clipboard history was not confirmed")};
    m_history.clear();
    return Done{};
}

} // namespace pastiva
