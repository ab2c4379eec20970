#include "ui/settings/PaneWidgets.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace pastiva::settings {

namespace {

void makeSmall(QLabel *label)
{
    auto font = label->font();
    // Relative to the label's current font: 10 points become 9.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
}

} // namespace

QLabel *noteLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    makeSmall(label);
    return label;
}

QLabel *problemLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    auto palette = label->palette();
    palette.setColor(QPalette::WindowText, problemColor(palette));
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
    label->hide();
    return label;
}

QColor problemColor(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(0xff, 0x7b, 0x72) : QColor(0xc0, 0x1c, 0x28);
}

QLabel *commandLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Must follow setFont, which would otherwise replace the reduced size with the full one.
    makeSmall(label);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Set after the interaction flags, because QLabel changes the focus policy when they are set.
    // Strong focus lets the Tab key reach the text.
    label->setFocusPolicy(Qt::StrongFocus);
    label->setContentsMargins(0, 2, 0, 2);
    label->setAccessibleName(text);
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QToolButton *iconButton(const char *iconName, const QString &fallback, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    const auto icon = QIcon::fromTheme(QString::fromLatin1(iconName));
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

QFormLayout *paneForm(QWidget *pane)
{
    auto *form = new QFormLayout(pane);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

void keepNaturalWidths(QWidget *pane)
{
    // Searches all descendants that exist now, so call it once the pane is filled. The fixed
    // policy also exempts these widgets from the field growth that paneForm sets.
    for (auto *widget : pane->findChildren<QWidget *>()) {
        if (qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QComboBox *>(widget)
            || qobject_cast<QPushButton *>(widget))
            widget->setSizePolicy(QSizePolicy::Fixed, widget->sizePolicy().verticalPolicy());
    }
}

QString withoutMnemonic(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    return text.replace(mnemonic, QStringLiteral("\\1"));
}

} // namespace pastiva::settings
