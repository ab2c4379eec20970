/*
 * Loads the table for the current locale from the built-in resources, or the English one failing
 * that, and installs whichever loaded.
 */
#include "core/i18n/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace pastiva {

void installTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("pastiva"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        || translator->load(QStringLiteral(":/i18n/pastiva_en.qm")))
        QCoreApplication::installTranslator(translator);
}

} // namespace pastiva
