/*
 * Stacks centred labels for icon, name, version, credits and licence over a Close button. The
 * constructor reads all the texts once, so present() deals only with showing and focus and can be
 * called again on an open window.
 */
#include "ui/about/AboutDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace pastiva {

namespace {

QLabel *centred(const QString &content, QWidget *parent)
{
    auto *label = new QLabel(content, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

AboutDialog::AboutDialog(const About &about, const QIcon &icon, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About Pastiva"));
    auto *layout = new QVBoxLayout(this);
    auto *image = centred({}, this);
    image->setPixmap(icon.pixmap(64, 64));
    layout->addWidget(image);

    auto *name = centred(QCoreApplication::applicationName(), this);
    auto font = name->font();
    font.setBold(true);
    // Scaled from the label's own font: 10 points become 14.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    name->setFont(font);
    layout->addWidget(name);
    layout->addWidget(centred(tr("Version %1").arg(QCoreApplication::applicationVersion()), this));

    auto *credits = centred(about.credits(), this);
    credits->setTextFormat(Qt::RichText);
    // Without this a click on a link would only emit linkActivated().
    credits->setOpenExternalLinks(true);
    layout->addWidget(credits);
    auto *licence = centred(About::licence(), this);
    licence->setForegroundRole(QPalette::PlaceholderText); // the fine print
    layout->addWidget(licence);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the box reports it through rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    // Holds the window at the layout's size hint; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::present()
{
    show();
    // show() does nothing for a window already visible; these two calls bring that one forward.
    raise();
    activateWindow();
}

} // namespace pastiva
