#include "platform/tesseract/TesseractTextRecognizer.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace pastiva {

namespace {

const auto languageFile = u"eng.traineddata"_s;

bool holdsEnglishData(const QString &directory)
{
    return !directory.isEmpty() && QFileInfo(QDir(directory).filePath(languageFile)).isFile();
}

// Tesseract's diagnostics go to a process-wide "debug_file" setting, which
// every engine shares. It is written once, before any engine runs, so that
// no engine reads it while another writes it.
void silenceTesseract()
{
    static std::once_flag once;
    std::call_once(once, [] {
        tesseract::TessBaseAPI api;
        api.SetVariable("debug_file", "/dev/null");
    });
}

// The engine works on grey levels; handing it one byte per pixel saves it
// a copy four times that size. Transparent pixels become white rather than
// their (usually black) colour values, so that dark text copied on a
// transparent background stays readable.
QImage preparedImage(const QImage &image)
{
    QImage prepared = image;
    const int longestSide = std::max(image.width(), image.height());
    if (longestSide > TesseractTextRecognizer::maximumSide) {
        const double factor = double(TesseractTextRecognizer::maximumSide) / longestSide;
        const QSize size(std::max(1, int(std::lround(image.width() * factor))),
            std::max(1, int(std::lround(image.height() * factor))));
        prepared = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (prepared.hasAlphaChannel()) {
        QImage opaque(prepared.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, prepared);
        prepared = opaque;
    }
    return prepared.convertToFormat(QImage::Format_Grayscale8);
}

QStringList recognizedLines(tesseract::TessBaseAPI &api)
{
    QStringList lines;
    const std::unique_ptr<tesseract::ResultIterator> iterator(api.GetIterator());
    if (!iterator)
        return lines;
    do {
        const std::unique_ptr<const char[]> text(iterator->GetUTF8Text(tesseract::RIL_TEXTLINE));
        const QString line = text ? QString::fromUtf8(text.get()).trimmed() : QString();
        if (!line.isEmpty())
            lines.append(line);
    } while (iterator->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

} // namespace

class TesseractTextRecognizer::EnginePool {
public:
    explicit EnginePool(QString dataDirectory)
        : m_dataDirectory(std::move(dataDirectory))
    {
    }

    // An engine of its own for the caller, with the reason when there is none.
    std::unique_ptr<tesseract::TessBaseAPI> take(QString *error)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                auto engine = std::move(m_idle.back());
                m_idle.pop_back();
                return engine;
            }
        }
        return load(error);
    }

    void giveBack(std::unique_ptr<tesseract::TessBaseAPI> engine)
    {
        engine->Clear();
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(engine));
    }

    void releaseIdle()
    {
        std::vector<std::unique_ptr<tesseract::TessBaseAPI>> idle;
        {
            const std::lock_guard lock(m_mutex);
            idle.swap(m_idle);
        }
        idle.clear();
        // The dictionaries stay in Tesseract's own cache after their engines
        // end; those no engine in use shares go too.
        tesseract::TessBaseAPI::ClearPersistentCache();
    }

private:
    std::unique_ptr<tesseract::TessBaseAPI> load(QString *error) const
    {
        if (!holdsEnglishData(m_dataDirectory)) {
            *error = m_dataDirectory.isEmpty()
                ? u"no English text-recognition data (%1) is installed"_s.arg(languageFile)
                : u"no English text-recognition data (%1) in %2"_s.arg(languageFile, m_dataDirectory);
            return nullptr;
        }
        silenceTesseract();
        auto engine = std::make_unique<tesseract::TessBaseAPI>();
        if (engine->Init(QFile::encodeName(m_dataDirectory).constData(), "eng", tesseract::OEM_LSTM_ONLY) != 0) {
            *error = u"the text-recognition data in %1 cannot be loaded"_s.arg(m_dataDirectory);
            return nullptr;
        }
        engine->SetPageSegMode(tesseract::PSM_AUTO);
        return engine;
    }

    const QString m_dataDirectory;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> m_idle;
};

TesseractTextRecognizer::TesseractTextRecognizer(const QString &dataDirectory)
    : m_engines(std::make_unique<EnginePool>(dataDirectory.isEmpty() ? defaultDataDirectory() : dataDirectory))
{
}

TesseractTextRecognizer::~TesseractTextRecognizer() = default;

TextRecognition TesseractTextRecognizer::recognize(const QImage &image) const
{
    if (image.isNull())
        return {{}, u"the image cannot be read"_s};
    const QImage prepared = preparedImage(image);
    if (prepared.isNull())
        return {{}, u"the image is too large to be read"_s}; // out of memory

    QString error;
    auto engine = m_engines->take(&error);
    if (!engine)
        return {{}, error};
    engine->SetImage(prepared.constBits(), prepared.width(), prepared.height(), 1, int(prepared.bytesPerLine()));
    TextRecognition result;
    if (engine->Recognize(nullptr) == 0)
        result.lines = recognizedLines(*engine);
    else
        result.error = u"the text-recognition engine failed on the image"_s;
    m_engines->giveBack(std::move(engine));
    return result;
}

void TesseractTextRecognizer::releaseIdle() const
{
    m_engines->releaseIdle();
}

QString TesseractTextRecognizer::defaultDataDirectory()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    // Tesseract 4 and later read the data from $TESSDATA_PREFIX itself;
    // older setups point it at the folder above "tessdata".
    const QString candidates[] = {
        prefix,
        prefix.isEmpty() ? QString() : QDir(prefix).filePath(u"tessdata"_s),
        u"/usr/share/tesseract-ocr/5/tessdata"_s,
        u"/usr/share/tesseract-ocr/4.00/tessdata"_s,
    };
    for (const QString &candidate : candidates) {
        if (holdsEnglishData(candidate))
            return candidate;
    }
    return {};
}

} // namespace pastiva
