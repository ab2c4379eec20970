#pragma once

#include "ui/settings/EditableListTab.h"

namespace pastiva {

class Defaults;

namespace settings {

// The ignored clipboard types, in alphabetical order, with a reset to the
// types ignored from the start.
class IgnorePasteboardTypesTab final : public EditableListTab {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IgnorePasteboardTypesTab)

public:
    explicit IgnorePasteboardTypesTab(Defaults &defaults, QWidget *parent = nullptr);

    // The tab's name, with its mnemonic.
    static QString title();

    // The row "+" adds, for the user to type over.
    static QString placeholder() { return QStringLiteral("xxx.yyy.zzz"); }

protected:
    QStringList values() const override;
    int addValue() override;
    void removeValue(const QString &value) override;
    void replaceValue(const QString &stored, const QString &edited) override;

private:
    Defaults &m_defaults;
};

} // namespace settings

} // namespace pastiva
