#include "ui/about/About.h"

#include <QCoreApplication>

namespace pastiva {

namespace {

QString linked(const QString &word, const QString &target)
{
    if (target.isEmpty())
        return word.toHtmlEscaped();
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), word.toHtmlEscaped());
}

} // namespace

About::About(Links links)
    : m_links(std::move(links))
{
}

QString About::credits() const
{
    const auto support = m_links.support.isEmpty() ? QString() : QStringLiteral("mailto:") + m_links.support;
    // The separators are box-drawing bars, as thin as the words are light.
    const QString linksLine = linked(QCoreApplication::translate("About", "Website"), m_links.website)
        + QStringLiteral("\u2502") + linked(QCoreApplication::translate("About", "GitHub"), m_links.source)
        + QStringLiteral("\u2502") + linked(QCoreApplication::translate("About", "Support"), support);
    const auto contributors = QCoreApplication::translate(
        "About", "Thanks to everyone who reported a bug, suggested a change or sent a patch.");
    const auto family
        = QCoreApplication::translate("About", "And to our families, for their patience while it was built.");
    return QStringLiteral("<p align=\"center\">%1</p><p align=\"center\">%2<br>%3</p>")
        .arg(linksLine, contributors.toHtmlEscaped(), family.toHtmlEscaped());
}

QString About::licence()
{
    return QCoreApplication::translate("About",
        "Pastiva is free software under the GNU General Public License, version 3 or later. It comes with "
        "absolutely no warranty.");
}

} // namespace pastiva
