#include "app/OnDemandTextRecognizer.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace pastiva {

namespace {

// The folder of the module this code was linked into.
QString ownFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

OnDemandTextRecognizer::~OnDemandTextRecognizer() = default;

void OnDemandTextRecognizer::load() const
{
    const QString path = ownFolder() + QStringLiteral("/pastiva-ocr.so");
    // Never unloaded: the engine keeps caches in statics of its own.
    void *module = ::dlopen(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    using Create = TextRecognizer *(*)();
    auto create = module ? reinterpret_cast<Create>(::dlsym(module, "pastiva_create_text_recognizer")) : nullptr;
    if (!create) {
        m_error = QStringLiteral("text recognition cannot be loaded: %1").arg(QString::fromLocal8Bit(::dlerror()));
        return;
    }
    m_recognizer.reset(create());
}

TextRecognition OnDemandTextRecognizer::recognize(const QImage &image) const
{
    std::call_once(m_loaded, [this] { load(); });
    if (!m_recognizer)
        return {{}, m_error};
    return m_recognizer->recognize(image);
}

void OnDemandTextRecognizer::releaseIdle() const
{
    // The module stays, what it loaded for recognizing goes. Called after a
    // recognition, so the once-flag only orders this after the loading.
    std::call_once(m_loaded, [this] { load(); });
    if (m_recognizer)
        m_recognizer->releaseIdle();
}

} // namespace pastiva
