#pragma once

#include "platform/Pasteboard.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace pastiva {

// One thing to ask the clipboard's owner for. The owner may refuse a target it
// offered; then the next candidate is tried, so plain text still arrives from
// an owner that lists UTF8_STRING but only converts STRING.
struct TargetRequest {
    QList<QByteArray> candidates;

    friend bool operator==(const TargetRequest &, const TargetRequest &) = default;
};

// The answer to one request: the target that answered (the first candidate
// when none did), the type the owner gave its data, and the data; no data when
// every candidate was refused.
struct TargetAnswer {
    QByteArray target;
    QByteArray type;
    std::optional<QByteArray> data;
};

// One target we offer while we own the clipboard, with the bytes we serve
// and the type they are served as (the target's own name when empty).
struct TargetOffer {
    QByteArray target;
    QByteArray data;
    QByteArray type = {};

    friend bool operator==(const TargetOffer &, const TargetOffer &) = default;
};

// Translates between clipboard targets and the type identifiers the history
// stores, in both directions, without talking to a server. One table serves
// X11 selection targets and Wayland MIME types: Wayland programs and XWayland
// offer the same names (text/plain;charset=utf-8, UTF8_STRING, image/png, ...).
//
// Reading collapses every plain-text target into one stored type (or the same
// text copied from a GTK and from a Qt program would never be seen as the
// same), drops X11's own housekeeping targets and Qt's private ones, skips the
// image encodings an owner derives from its PNG, and turns each entry of a
// URI list into an item of its own.
class TargetTranslation final {
public:
    // What to read, in the order the owner offered it.
    static QList<TargetRequest> requestsFor(const QList<QByteArray> &offered);
    // The items of the copy, from the answers to requestsFor()'s requests.
    static QList<PasteboardItem> itemsFrom(const QList<TargetAnswer> &answers);
    // A copy whose owner lists the password-manager hint is concealed whatever
    // became of the hint's value: when `offered` lists it and `answers` have
    // no answer for it (it came late, as something else, or was beyond the
    // types read), one without data is added, so the copy still carries the
    // concealed marker. An owner that lists the hint and then fails to give
    // it must not have its secret kept.
    static void keepConcealment(const QList<QByteArray> &offered, QList<TargetAnswer> &answers);
    // What to offer for `items` when we own the clipboard. The file items become
    // one URI list in the forms the common file managers paste.
    static QList<TargetOffer> offersFor(const QList<PasteboardItem> &items);
    // offersFor() with X11's older text targets as well (STRING, TEXT,
    // COMPOUND_TEXT), which programs of before UTF8_STRING ask for alone.
    static QList<TargetOffer> x11OffersFor(const QList<PasteboardItem> &items);
    // Of `requests`, at most `limit`: the ones the history shows and writes
    // back first (the marks of a password or a generated copy before all
    // else, then text, files, rich text, images), in the order offered.
    static QList<TargetRequest> preferred(const QList<TargetRequest> &requests, qsizetype limit);
    // The targets preferred() puts before any other: a reader that stops
    // listing an owner's targets after some thousands still looks for these.
    static const QList<QByteArray> &preferredTargets();
    // The targets a stored type is read from: the names people see in
    // `xclip -t TARGETS` or `wl-paste --list-types`, so that rules written
    // with them find the stored type. Empty for a type stored under its own
    // name.
    static QList<QByteArray> targetsReadAs(const QString &storedType);
};

} // namespace pastiva
