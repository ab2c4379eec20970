#pragma once
#include <QByteArray>
#include <QString>

#include <optional>
namespace pastiva::RtfReader {
std::optional<QString> plainText(const QByteArray &rtf);
}
