#include "app/OnDemandTextRecognizer.h"

#include "app/SiblingModule.h"

namespace pastiva {

OnDemandTextRecognizer::~OnDemandTextRecognizer() = default;

void OnDemandTextRecognizer::load() const
{
    QString error;
    using Create = TextRecognizer *(*)();
    const auto create
        = reinterpret_cast<Create>(SiblingModule::function("pastiva-ocr.so", "pastiva_create_text_recognizer", &error));
    if (!create) {
        m_error = QStringLiteral("text recognition cannot be loaded: %1").arg(error);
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
