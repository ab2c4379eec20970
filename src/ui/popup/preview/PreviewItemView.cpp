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
    RoundedImage(QImage image, QSize size, QWidget *parent)
        : QWidget(parent)
        , m_image(std::move(image))
    {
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
        painter.setClipPath(rounded);
        painter.drawImage(rect(), m_image);
    }

private:
    QImage m_image;
};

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
    for (auto *part : parts)
        layout->addWidget(part);
    layout->addStretch();
    return row;
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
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
    const QRect &screen, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    setFont(small);
    if (!decorator)
        return;

    const auto &item = *decorator->item();
    if (const auto &image = decorator->previewImage(); !image.isNull()) {
        // Scaled for the popup's screen when it was decoded; a smaller screen
        // since then shrinks it further, never enlarges.
        auto size = image.deviceIndependentSize().toSize();
        if (size.width() > screen.width() || size.height() > screen.height())
            size.scale(screen.size(), Qt::KeepAspectRatio);
        layout->addWidget(new RoundedImage(image, size, this));
    } else {
        layout->addWidget(new WrappingTextView(
            decorator->text(), screen.isEmpty() ? WrappingTextView::fallbackMaxHeight : screen.height(), this));
    }

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addSpacing(6);
    layout->addWidget(divider);
    layout->addSpacing(6);

    if (const auto application = decorator->application()) {
        auto *icon = new QLabel(this);
        icon->setPixmap(QPixmap::fromImage(decorator->applicationImage().image(QSize(11, 11), devicePixelRatioF())));
        layout->addWidget(factRow(this, {label(tr("Application:"), this), icon, label(*application, this)}));
    }
    layout->addWidget(timeRow(tr("First copy:"), item.firstCopiedAt(), this));
    layout->addWidget(timeRow(tr("Last copy:"), item.lastCopiedAt(), this));
    layout->addWidget(factRow(this, {label(tr("Copies:"), this), label(QString::number(item.numberOfCopies()), this)}));
    layout->addSpacing(6);

    // Read at each opening, so a new assignment shows at once.
    if (const auto pin = defaults.value(Keys::pinShortcut))
        layout->addWidget(label(tr("Press %1 to pin or unpin").arg(shortcutText(*pin, mapper)), this));
    if (const auto del = defaults.value(Keys::deleteShortcut))
        layout->addWidget(label(tr("Press %1 to delete").arg(shortcutText(*del, mapper)), this));
}

} // namespace pastiva
