#pragma once

#include <QByteArrayView>

namespace pastiva::Utf8 {

// Whether the bytes are well-formed UTF-8, checked without decoding them into
// a text: a value may be hundreds of megabytes.
bool isValid(QByteArrayView bytes);

} // namespace pastiva::Utf8
