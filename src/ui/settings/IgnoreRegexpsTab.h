#pragma once

#include "ui/settings/EditableListTab.h"

namespace pastiva {

class Defaults;

namespace settings {

// Regular expressions (ICU syntax) for texts that are not recorded, in the
// order the user gave them. A pattern that does not compile is refused.
class IgnoreRegexpsTab final : public EditableListTab {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IgnoreRegexpsTab)

public:
    explicit IgnoreRegexpsTab(Defaults &defaults, QWidget *parent = nullptr);

    // The tab's name, with its mnemonic.
    static QString title();

    // The row "+" adds: fifty letters and digits, the shape of many tokens.
    static QString example() { return QStringLiteral("^[a-zA-Z0-9]{50}$"); }

    QString problem(const QString &text) const override;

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
