#pragma once

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QToolButton>

namespace pastiva::settings {

// The pieces every pane is made of, so that the panes look alike.

// An explanation in small type, in the palette's placeholder colour, wrapping.
QLabel *noteLabel(const QString &text, QWidget *parent = nullptr);
// Why something the user did was refused, or failed: wrapping, in the
// problem colour, hidden until there is something to say.
QLabel *problemLabel(QWidget *parent = nullptr);
// Red that reads on the palette's window colour, light or dark.
QColor problemColor(const QPalette &palette);
// A command line the user may select and copy, in small monospaced type.
QLabel *commandLabel(const QString &text, QWidget *parent = nullptr);
QFrame *divider(QWidget *parent = nullptr);
// A small button showing the theme's icon `iconName`, else `fallback` as text;
// `name` is its tooltip and accessible name.
QToolButton *iconButton(const char *iconName, const QString &fallback, const QString &name, QWidget *parent);
// Labels right-aligned beside their controls, as desktop settings dialogs do.
QFormLayout *paneForm(QWidget *pane);
// Number fields, pickers and buttons of `pane` keep their natural width
// instead of stretching across the form.
void keepNaturalWidths(QWidget *pane);
// A label's text without its mnemonic marker, for accessible names and messages.
QString withoutMnemonic(QString text);

} // namespace pastiva::settings
