/*
 * Builds the about window's rich text from translated phrases and the link targets given at
 * construction. credits() passes each word with its target through linked() and joins the results
 * into one line above the two thanks.
 */
#include "ui/about/About.h"

#include <QCoreApplication>

namespace pastiva {

namespace {

QString text(const char *key)
{
    return QCoreApplication::translate("About", key);
}

QString linked(const QString &word, const QString &target)
{
    // An anchor without a target would lead nowhere, so the word stands alone. Both branches
    // escape, because the result is put into HTML.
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
    // The scheme is added only to an address that is set: a bare "mailto:" is not empty, and
    // linked() would make a link of it.
    const auto support = m_links.support.isEmpty() ? QString() : QStringLiteral("mailto:") + m_links.support;
    // The separators are box-drawing bars, as thin as the words are light.
    const QString linksLine = linked(text("Website"), m_links.website) + QStringLiteral("\u2502")
        + linked(text("GitHub"), m_links.source) + QStringLiteral("\u2502") + linked(text("Support"), support);
    // arg() with several strings replaces all markers in one pass, so a "%2" inside a translated
    // text is left as it is.
    return QStringLiteral("<p align=\"center\">%1</p><p align=\"center\">%2<br>%3</p>")
        .arg(linksLine, text("ContributorsThanks").toHtmlEscaped(), text("FamilyThanks").toHtmlEscaped());
}

QString About::licence()
{
    return text("Licence");
}

} // namespace pastiva
