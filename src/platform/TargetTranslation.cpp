#include "platform/TargetTranslation.h"

#include "platform/PasteboardType.h"

#include <QString>

#include <algorithm>
#include <array>
#include <numeric>

using namespace Qt::StringLiterals;

namespace pastiva {

namespace {

// In the order they are preferred when an owner offers several.
constexpr std::array textTargets{"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT"};
constexpr std::array rtfTargets{"text/rtf", "application/rtf", "text/richtext"};
constexpr std::array fileTargets{"text/uri-list", "x-special/gnome-copied-files"};
constexpr std::array writtenTextTargets{"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"};
constexpr std::array writtenRtfTargets{"text/rtf", "text/richtext"};

struct ImageType {
    const char *target;
    QString stored;
};
const std::array imageTypes{ImageType{"image/png", PasteboardType::png()},
    ImageType{"image/tiff", PasteboardType::tiff()}, ImageType{"image/jpeg", PasteboardType::jpeg()},
    ImageType{"image/heic", PasteboardType::heic()}};

const QByteArray pngTarget = "image/png";
const QByteArray passwordManagerHint = "x-kde-passwordManagerHint";
const QByteArray uriListTarget = "text/uri-list";
const QByteArray gnomeFilesTarget = "x-special/gnome-copied-files";

template <std::size_t n> bool isOneOf(const QByteArray &target, const std::array<const char *, n> &targets)
{
    return std::any_of(targets.begin(), targets.end(), [&](const char *t) { return target == t; });
}

QByteArray normalisedText(const QByteArray &target)
{
    // "text/plain;charset=UTF-8" is the same target to every reader.
    return target.startsWith("text/plain;") ? target.toLower() : target;
}

enum class Group { text, html, rtf, image, files, concealed, other, dropped };

Group groupOf(const QByteArray &target)
{
    if (isOneOf(normalisedText(target), textTargets))
        return Group::text;
    // Other encodings of the same text (COMPOUND_TEXT, text/plain;charset=
    // UTF-16, ...) are never stored beside it.
    if (target.startsWith("text/plain"))
        return Group::dropped;
    if (target == "text/html")
        return Group::html;
    if (isOneOf(target, rtfTargets))
        return Group::rtf;
    if (isOneOf(target, fileTargets))
        return Group::files;
    // The cut flag of file managers: a cut is never replayed.
    if (target == "application/x-kde-cutselection")
        return Group::dropped;
    if (target == passwordManagerHint)
        return Group::concealed;
    if (target.startsWith("image/"))
        return Group::image;
    // X11's own targets (TARGETS, TIMESTAMP, MULTIPLE, BITMAP, ...) start
    // with a capital; Qt passes its private ones through as formats.
    if (target.isEmpty() || target.front() < 'a' || target.front() > 'z' || target.startsWith("application/x-qt-"))
        return Group::dropped;
    return Group::other;
}

QString imageStoredType(const QByteArray &target)
{
    for (const auto &image : imageTypes) {
        if (target == image.target)
            return image.stored;
    }
    return QString::fromLatin1(target);
}

// The key that makes several targets one request.
QString storedTypeOf(Group group, const QByteArray &target)
{
    switch (group) {
    case Group::text:
        return PasteboardType::string();
    case Group::html:
        return PasteboardType::html();
    case Group::rtf:
        return PasteboardType::rtf();
    case Group::files:
        return PasteboardType::fileURL();
    case Group::concealed:
        return PasteboardType::concealed();
    case Group::image:
        return imageStoredType(target);
    case Group::other:
    case Group::dropped:
        break;
    }
    return QString::fromLatin1(target);
}

template <std::size_t n>
QList<QByteArray> offeredInPreferredOrder(const QList<QByteArray> &offered, const std::array<const char *, n> &order)
{
    QList<QByteArray> candidates;
    for (const char *preferred : order) {
        for (const auto &target : offered) {
            if (normalisedText(target) == preferred && !candidates.contains(target))
                candidates << target;
        }
    }
    return candidates;
}

QList<QByteArray> candidatesFor(Group group, const QByteArray &target, const QList<QByteArray> &offered)
{
    switch (group) {
    case Group::text:
        return offeredInPreferredOrder(offered, textTargets);
    case Group::rtf:
        return offeredInPreferredOrder(offered, rtfTargets);
    case Group::files:
        return offeredInPreferredOrder(offered, fileTargets);
    default:
        return {target};
    }
}

QList<QByteArray> lines(const QByteArray &data)
{
    QList<QByteArray> result;
    for (auto line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        result << line;
    }
    return result;
}

QByteArray withoutTrailingNuls(QByteArray uri)
{
    while (uri.endsWith('\0'))
        uri.chop(1);
    return uri;
}

QList<QByteArray> fileUris(const TargetAnswer &answer)
{
    QList<QByteArray> uris;
    if (!answer.data)
        return uris;
    auto all = lines(*answer.data);
    // GNOME's form starts with the operation, "copy" or "cut".
    if (answer.target == gnomeFilesTarget && !all.isEmpty() && (all.front() == "copy" || all.front() == "cut"))
        all.removeFirst();
    for (const auto &line : all) {
        // Some file managers end the list with a NUL, which is no part of a URI.
        const auto uri = withoutTrailingNuls(line.trimmed()).trimmed();
        if (!uri.isEmpty() && !uri.startsWith('#'))
            uris << uri;
    }
    return uris;
}

std::optional<QByteArray> storedData(Group group, const TargetAnswer &answer)
{
    // STRING is Latin-1 by definition; the history keeps text as UTF-8.
    if (group == Group::text && answer.data && answer.type == "STRING")
        return QString::fromLatin1(*answer.data).toUtf8();
    return answer.data;
}

void addOffer(QList<TargetOffer> &offers, const QByteArray &target, const QByteArray &data)
{
    const bool taken
        = std::any_of(offers.begin(), offers.end(), [&](const TargetOffer &o) { return o.target == target; });
    if (!taken)
        offers << TargetOffer{target, data};
}

void addEntryOffers(QList<TargetOffer> &offers, const PasteboardEntry &entry)
{
    const QByteArray &data = *entry.data;
    if (entry.type == PasteboardType::string()) {
        for (const char *target : writtenTextTargets)
            addOffer(offers, target, data);
    } else if (entry.type == PasteboardType::html()) {
        addOffer(offers, "text/html", data);
    } else if (entry.type == PasteboardType::rtf()) {
        for (const char *target : writtenRtfTargets)
            addOffer(offers, target, data);
    } else if (entry.type == PasteboardType::concealed()) {
        // Only ever read, to leave a password manager's copies alone.
    } else {
        for (const auto &image : imageTypes) {
            if (entry.type == image.stored) {
                addOffer(offers, image.target, data);
                return;
            }
        }
        // Anything else under its own name, as long as reading it back would
        // give the same type (so never one of X11's own targets).
        const QByteArray target = entry.type.toUtf8();
        if (groupOf(target) == Group::other || groupOf(target) == Group::image)
            addOffer(offers, target, data);
    }
}

// STRING is Latin-1 by definition; a character it cannot hold becomes "?".
QByteArray latin1(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        bytes += c <= 0xFF ? char(c) : '?';
    return bytes;
}

bool isLatin1(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// Compound text starts with ASCII and the right half of Latin-1 in place, so
// those characters stand as they are; every run of other characters goes in
// a UTF-8 segment (ESC % G ... ESC % @), which Xlib reads since XFree86 4.
QByteArray compoundText(const QString &text)
{
    QByteArray bytes;
    QString run;
    const auto endRun = [&] {
        if (!run.isEmpty())
            bytes += "\x1b%G" + run.toUtf8() + "\x1b%@";
        run.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF) {
            endRun();
            bytes += char(c);
        } else {
            run += QString::fromUcs4(&c, 1);
        }
    }
    endRun();
    return bytes;
}

void addOldTextOffers(QList<TargetOffer> &offers, const QByteArray &utf8)
{
    const auto text = QString::fromUtf8(utf8);
    const auto string = latin1(text);
    addOffer(offers, "STRING", string);
    const auto compound = compoundText(text);
    // TEXT leaves the encoding to the owner: STRING where it holds the text.
    if (isLatin1(text))
        offers << TargetOffer{"TEXT", string, "STRING"};
    else
        offers << TargetOffer{"TEXT", compound, "COMPOUND_TEXT"};
    addOffer(offers, "COMPOUND_TEXT", compound);
}

void addFileOffers(QList<TargetOffer> &offers, const QList<QByteArray> &uris)
{
    if (uris.isEmpty())
        return;
    QByteArray uriList;
    for (const auto &uri : uris)
        uriList += uri + "\r\n";
    addOffer(offers, uriListTarget, uriList);
    // No line feed after the last URI: Nautilus refuses the list then.
    addOffer(offers, gnomeFilesTarget, "copy\n" + uris.join('\n'));
    addOffer(offers, "application/x-kde-cutselection", "0");
}

} // namespace

QList<QByteArray> TargetTranslation::targetsReadAs(const QString &storedType)
{
    const auto names = [](const auto &targets) { return QList<QByteArray>(targets.begin(), targets.end()); };
    if (storedType == PasteboardType::string())
        return names(textTargets);
    if (storedType == PasteboardType::html())
        return {"text/html"};
    if (storedType == PasteboardType::rtf())
        return names(rtfTargets);
    if (storedType == PasteboardType::fileURL())
        return names(fileTargets);
    if (storedType == PasteboardType::concealed())
        return {passwordManagerHint};
    for (const auto &image : imageTypes) {
        if (image.stored == storedType)
            return {image.target};
    }
    return {};
}

QList<TargetRequest> TargetTranslation::requestsFor(const QList<QByteArray> &offered)
{
    const bool hasPng = offered.contains(pngTarget);
    QList<TargetRequest> requests;
    QStringList requested;
    for (const auto &target : offered) {
        const Group group = groupOf(target);
        if (group == Group::dropped)
            continue;
        // An owner that has a PNG encodes every other image type from it on
        // request: reading them would only cost time and store copies.
        if (group == Group::image && hasPng && target != pngTarget)
            continue;
        const QString stored = storedTypeOf(group, target);
        if (requested.contains(stored))
            continue;
        requested << stored;
        requests << TargetRequest{candidatesFor(group, target, offered)};
    }
    return requests;
}

QList<PasteboardItem> TargetTranslation::itemsFrom(const QList<TargetAnswer> &answers)
{
    PasteboardItem first;
    QList<PasteboardItem> files;
    for (const auto &answer : answers) {
        const Group group = groupOf(answer.target);
        if (group == Group::dropped)
            continue;
        if (group == Group::files) {
            for (const auto &uri : fileUris(answer))
                files << PasteboardItem{{PasteboardEntry{PasteboardType::fileURL(), uri}}};
            continue;
        }
        first.entries << PasteboardEntry{storedTypeOf(group, answer.target), storedData(group, answer)};
    }
    QList<PasteboardItem> items;
    if (!first.entries.isEmpty())
        items << first;
    return items + files;
}

void TargetTranslation::keepConcealment(const QList<QByteArray> &offered, QList<TargetAnswer> &answers)
{
    if (!offered.contains(passwordManagerHint))
        return;
    const bool answered = std::any_of(answers.begin(), answers.end(),
        [](const TargetAnswer &answer) { return groupOf(answer.target) == Group::concealed; });
    if (!answered)
        answers << TargetAnswer{passwordManagerHint, passwordManagerHint, std::nullopt};
}

QList<TargetOffer> TargetTranslation::offersFor(const QList<PasteboardItem> &items)
{
    QList<TargetOffer> offers;
    QList<QByteArray> uris;
    for (const auto &item : items) {
        for (const auto &entry : item.entries) {
            if (!entry.data)
                continue;
            if (entry.type == PasteboardType::fileURL())
                uris << withoutTrailingNuls(*entry.data);
            else
                addEntryOffers(offers, entry);
        }
    }
    addFileOffers(offers, uris);
    return offers;
}

QList<TargetOffer> TargetTranslation::x11OffersFor(const QList<PasteboardItem> &items)
{
    QList<TargetOffer> offers;
    for (const auto &offer : offersFor(items)) {
        offers << offer;
        // Beside the last of the text targets, where programs list them.
        if (offer.target == writtenTextTargets.back())
            addOldTextOffers(offers, offer.data);
    }
    return offers;
}

const QList<QByteArray> &TargetTranslation::preferredTargets()
{
    static const QList<QByteArray> targets = [] {
        QList<QByteArray> all{"x-kde-passwordManagerHint", PasteboardType::transient().toLatin1(),
            PasteboardType::concealed().toLatin1(), PasteboardType::autoGenerated().toLatin1(), "text/html"};
        for (const auto &group : {QList<const char *>(textTargets.begin(), textTargets.end()),
                 QList<const char *>(fileTargets.begin(), fileTargets.end()),
                 QList<const char *>(rtfTargets.begin(), rtfTargets.end())}) {
            for (const char *target : group)
                all << target;
        }
        for (const auto &image : imageTypes)
            all << image.target;
        return all;
    }();
    return targets;
}

QList<TargetRequest> TargetTranslation::preferred(const QList<TargetRequest> &requests, qsizetype limit)
{
    if (requests.size() <= limit)
        return requests;
    const auto rank = [](const TargetRequest &request) {
        const auto &target = request.candidates.front();
        switch (groupOf(target)) {
        case Group::concealed:
            return 0;
        case Group::text:
            return 2;
        case Group::files:
            return 3;
        case Group::rtf:
            return 4;
        case Group::html:
            return 5;
        case Group::image:
            return target == pngTarget ? 6 : 7;
        case Group::other:
        case Group::dropped:
            break;
        }
        // The marks other tools put on a copy decide whether it is kept at all.
        const auto name = QString::fromLatin1(target);
        if (name == PasteboardType::transient() || name == PasteboardType::concealed()
            || name == PasteboardType::autoGenerated())
            return 1;
        return 8;
    };
    QList<qsizetype> order(requests.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return rank(requests[a]) < rank(requests[b]); });
    order.resize(limit);
    std::sort(order.begin(), order.end());
    QList<TargetRequest> kept;
    kept.reserve(limit);
    for (const auto index : order)
        kept << requests[index];
    return kept;
}

} // namespace pastiva
