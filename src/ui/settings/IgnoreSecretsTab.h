#pragma once

#include <QWidget>

class QCheckBox;

namespace pastiva {

class Defaults;

namespace settings {

// The switch that keeps copies that look like secrets out of the history,
// with the kinds it recognises.
class IgnoreSecretsTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IgnoreSecretsTab)

public:
    explicit IgnoreSecretsTab(Defaults &defaults, QWidget *parent = nullptr);

    // The tab's name, with its mnemonic.
    static QString title();

    QCheckBox *checkBox() const { return m_checkBox; }

private:
    QCheckBox *m_checkBox;
};

} // namespace settings

} // namespace pastiva
