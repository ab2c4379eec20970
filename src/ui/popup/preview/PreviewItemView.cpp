/*
 * Builds the preview of one history item: its picture or text on top, and below it a divider, the
 * facts about its copies and the shortcut hints. The constructor does all the work once, so the
 * labels keep the values read at that moment. It makes the facts first, because their height
 * decides how much room the content may take, yet adds them to the layout last. The small helpers
 * at the top turn shortcuts, times and captions into rows of labels.
 */
#include "ui/popup/preview/PreviewItemView.h"

#include "core/presentation/ApplicationImage.h"
#include "core/presentation/HistoryItemDecorator.h"
#include "core/presentation/ModifierDescription.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/KeyCodeMapper.h"
#include "ui/popup/preview/WrappingTextView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace pastiva {

namespace {

// The image fitted into its size, with rounded corners.
class RoundedImage final : public QWidget {
public:
    // The size is fixed here and painting stretches the image to fill it, so the caller must pass
    // a size with the image's own proportions.
    RoundedImage(QImage image, QSize size, QWidget *parent)
        : QWidget(parent)
        , m_image(std::move(image))
    {
        setObjectName(QStringLiteral("previewImage"));
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath rounded;
        rounded.addRoundedRect(rect(), 5, 5);
        // Must be set before the image is drawn: the clip is what leaves the corners unpainted.
        painter.setClipPath(rounded);
        painter.drawImage(rect(), m_image);
    }

private:
    QImage m_image;
};

// The key's character comes first, in upper case, then the name Qt gives the key. If the mapper
// knows neither, only the modifiers are left. No separator is added between the two parts.
QString shortcutText(const HotkeyShortcut &shortcut, const KeyCodeMapper &mapper)
{
    auto key = mapper.character(shortcut.keyCode).toUpper();
    if (key.isEmpty()) {
        if (const auto named = mapper.key(shortcut.keyCode))
            key = QKeySequence(*named).toString(QKeySequence::NativeText);
    }
    return modifierDescription(shortcut.modifiers) + key;
}

QWidget *factRow(QWidget *parent, const QList<QWidget *> &parts)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // Adding a part to the layout makes the row its parent, whatever parent it was created with.
    for (auto *part : parts)
        layout->addWidget(part);
    layout->addStretch();
    return row;
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Application names come from outside: left to guess, QLabel could take one containing tags
    // for rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget *timeRow(const QString &caption, const QDateTime &time, QWidget *parent)
{
    const QLocale locale;
    const auto local = time.toLocalTime();
    return factRow(parent,
        {label(caption, parent), label(locale.toString(local.date(), QLocale::ShortFormat), parent),
            label(locale.toString(local.time(), QLocale::ShortFormat), parent)});
}

} // namespace

PreviewItemView::PreviewItemView(const DecoratorPtr &decorator, const Defaults &defaults, const KeyCodeMapper &mapper,
    const QSize &room, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // Keeps the widget at the size its layout asks for, so the content and the facts decide how
    // large the preview is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    // Set before the facts are measured below, since their height depends on the font.
    setFont(small);
    if (!decorator)
        return;

    // The facts first: the content gets the room they leave.
    auto *facts = this->facts(*decorator, defaults, mapper);
    const QMargins margins = layout->contentsMargins();
    // An empty size means no limit, hence the floor of 1: a room used up by the facts must not
    // turn into an unlimited one. With margins of 9 and facts 100 high, a room of 400 by 300
    // leaves 382 by 182.
    const QSize contentRoom = room.isEmpty()
        ? QSize()
        : QSize(std::max(1, room.width() - margins.left() - margins.right()),
            std::max(1, room.height() - margins.top() - margins.bottom() - facts->sizeHint().height()));

    if (const auto &image = decorator->previewImage(); !image.isNull()) {
        // Scaled for the popup's screen when it was decoded; shrunk further
        // into the room beside the popup, never enlarged.
        auto size = image.deviceIndependentSize().toSize();
        // Both sides shrink by the same factor: 800 by 400 in a room of 382 by 182 becomes 364 by
        // 182.
        if (!contentRoom.isEmpty() && (size.width() > contentRoom.width() || size.height() > contentRoom.height()))
            size.scale(contentRoom, Qt::KeepAspectRatio);
        // A very thin image can shrink to a width or height of zero; it keeps at least one pixel
        // each way.
        layout->addWidget(new RoundedImage(image, size.expandedTo(QSize(1, 1)), this));
    } else {
        const QSizeF textRoom = contentRoom.isEmpty() ? QSizeF(0, WrappingTextView::fallbackMaxHeight) : contentRoom;
        layout->addWidget(new WrappingTextView(decorator->text(), textRoom, this));
    }
    layout->addWidget(facts);
}

// Returns a child of this view that is not yet in its layout; the constructor measures it and then
// places it. The decorator's item must exist, as it is dereferenced unchecked.
QWidget *PreviewItemView::facts(
    const HistoryItemDecorator &decorator, const Defaults &defaults, const KeyCodeMapper &mapper)
{
    auto *facts = new QWidget(this);
    auto *layout = new QVBoxLayout(facts);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto &item = *decorator.item();

    auto *divider = new QFrame(facts);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addSpacing(6);
    layout->addWidget(divider);
    layout->addSpacing(6);

    // Without a known application the whole row is left out, caption included.
    if (const auto application = decorator.application()) {
        auto *icon = new QLabel(facts);
        icon->setPixmap(QPixmap::fromImage(decorator.applicationImage().image(QSize(11, 11), devicePixelRatioF())));
        layout->addWidget(factRow(facts, {label(tr("Application:"), facts), icon, label(*application, facts)}));
    }
    layout->addWidget(timeRow(tr("First copy:"), item.firstCopiedAt(), facts));
    layout->addWidget(timeRow(tr("Last copy:"), item.lastCopiedAt(), facts));
    layout->addWidget(
        factRow(facts, {label(tr("Copies:"), facts), label(QString::number(item.numberOfCopies()), facts)}));
    layout->addSpacing(6);

    // Read at each opening, so a new assignment shows at once.
    if (const auto pin = defaults.value(Keys::pinShortcut))
        layout->addWidget(label(tr("Press %1 to pin or unpin").arg(shortcutText(*pin, mapper)), facts));
    // As with the pin hint, a shortcut that has no value gets no line.
    if (const auto del = defaults.value(Keys::deleteShortcut))
        layout->addWidget(label(tr("Press %1 to delete").arg(shortcutText(*del, mapper)), facts));
    return facts;
}

} // namespace pastiva
