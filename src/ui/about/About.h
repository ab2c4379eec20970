#pragma once

#include <QString>

namespace pastiva {

// What the about window says besides the name and version: the project's
// links, the thanks, and the licence. The addresses are fixed when the
// program is built; a word whose address is not set is left out.
class About final {
public:
    struct Links {
        QString website;
        QString source;
        QString support; // a mail address
    };

    explicit About(Links links);

    // The credits as rich text: the links line, the thanks to contributors
    // and to family, centred.
    QString credits() const;
    static QString licence();

private:
    Links m_links;
};

} // namespace pastiva
