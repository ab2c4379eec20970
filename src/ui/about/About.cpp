/*
 * Builds the about window's credits and licence texts. The credits are rich text made from the
 * links handed to the constructor, so words and addresses are escaped on their way into the
 * markup; the licence needs no links and stays plain text. Translations are looked up at each
 * call.
 */
#include "ui/about/About.h"

#include <QCoreApplication>
#include <QStringList>

namespace pastiva {

namespace {

// One arg() call fills both markers in a single pass. With chained calls, an address holding "%2F"
// would have its "%2" replaced by the word.
QString linked(const QString &word, const QString &target)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), word.toHtmlEscaped());
}

} // namespace

About::About(Links links)
    : m_links(std::move(links))
{
}

QString About::credits() const
{
    // Only the words with an address: one without would read as a link
    // that leads nowhere.
    QStringList links;
    const auto add = [&links](const char *word, const QString &target) {
        if (!target.isEmpty())
            links << linked(QCoreApplication::translate("About", word), target);
    };
    add(QT_TRANSLATE_NOOP("About", "Website"), m_links.website);
    add(QT_TRANSLATE_NOOP("About", "GitHub"), m_links.source);
    // The prefix is added only to an address that is set: "mailto:" alone is not empty and would
    // get past the check in add.
    add(QT_TRANSLATE_NOOP("About", "Support"),
        m_links.support.isEmpty() ? QString() : QStringLiteral("mailto:") + m_links.support);
    // The separators are box-drawing bars, as thin as the words are light.
    const auto linksLine = links.isEmpty()
        ? QString()
        : QStringLiteral("<p align=\"center\">%1</p>").arg(links.join(QStringLiteral("\u2502")));
    const auto contributors = QCoreApplication::translate(
        "About", "Thanks to everyone who reported a bug, suggested a change or sent a patch.");
    const auto family
        = QCoreApplication::translate("About", "And to our families, for their patience while it was built.");
    return linksLine
        + QStringLiteral("<p align=\"center\">%1<br>%2</p>").arg(contributors.toHtmlEscaped(), family.toHtmlEscaped());
}

QString About::licence()
{
    return QCoreApplication::translate("About",
        "Pastiva is free software under the GNU General Public License, version 3 or later. It comes with "
        "absolutely no warranty.");
}

} // namespace pastiva
