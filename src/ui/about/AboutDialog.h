#pragma once

#include "ui/about/About.h"

#include <QDialog>

namespace pastiva {

// The about window: icon, name, version, credits and licence. One of it:
// asking again brings the open one to the front.
class AboutDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    AboutDialog(const About &about, const QIcon &icon, QWidget *parent = nullptr);

    // Shows it, or raises it when it is open, and gives it the keyboard.
    void present();
};

} // namespace pastiva
