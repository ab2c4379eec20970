#pragma once

#include <QCoreApplication>

namespace pastiva::PopupTexts {

// The popup's display texts, looked up by key in the "Popup" table.
inline QString text(const char *key)
{
    return QCoreApplication::translate("Popup", key);
}

} // namespace pastiva::PopupTexts
