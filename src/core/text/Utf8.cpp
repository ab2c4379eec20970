#include "core/text/Utf8.h"

#include <unicode/ustring.h>

#include <limits>

namespace pastiva::Utf8 {

bool isValid(QByteArrayView bytes)
{
    if (bytes.size() > std::numeric_limits<int32_t>::max())
        return false;
    // Measuring the UTF-16 length writes nothing and stops at the first
    // ill-formed sequence.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || status == U_ZERO_ERROR || status == U_STRING_NOT_TERMINATED_WARNING;
}

} // namespace pastiva::Utf8
