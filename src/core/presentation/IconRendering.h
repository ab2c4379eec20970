#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <chrono>
#include <functional>

namespace pastiva {

// How application icons are drawn from their files: on a worker thread, by
// `render`, within `limit`. A file that takes longer (a 12 MB SVG of 300,000
// shapes takes seconds) keeps the generic icon; its worker is left to finish
// and what it draws is dropped.
struct IconRendering {
    static constexpr std::chrono::milliseconds defaultLimit{500};

    // The image of the file at `path`, `pixels` large; null when it cannot be
    // read. Runs on a worker thread, never on the main one.
    using Render = std::function<QImage(const QString &path, const QSize &pixels)>;

    static QImage renderFile(const QString &path, const QSize &pixels);

    std::chrono::milliseconds limit = defaultLimit;
    Render render = &renderFile;
};

} // namespace pastiva
