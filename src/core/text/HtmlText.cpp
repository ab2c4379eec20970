#include "core/text/HtmlText.h"

#include <QTextDocument>
namespace pastiva::HtmlText {
std::optional<QString> plainText(const QByteArray &html)
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    return document.toPlainText();
}
} // namespace pastiva::HtmlText
