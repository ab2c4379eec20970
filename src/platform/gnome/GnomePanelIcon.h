#pragma once

#include "platform/PanelIcon.h"

namespace pastiva::gnome {

class ShellExtension;

// Pastiva's icon in GNOME Shell's top bar, shown by the extension while it
// answers.
class GnomePanelIcon final : public PanelIcon {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GnomePanelIcon)

public:
    explicit GnomePanelIcon(ShellExtension &shell, QObject *parent = nullptr);

    bool isAvailable() const override;
    void show(bool visible, const QString &image, bool faded, const QString &title) override;
    void showMenu(const QList<PanelMenuEntry> &entries) override;

private:
    ShellExtension &m_shell;
};

} // namespace pastiva::gnome
