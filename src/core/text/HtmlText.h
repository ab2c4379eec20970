#pragma once
#include <QByteArray>
#include <QString>

#include <optional>
namespace pastiva::HtmlText {
std::optional<QString> plainText(const QByteArray &html);
}
