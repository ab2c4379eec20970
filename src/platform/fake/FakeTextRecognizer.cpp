/*
 * Gives recognize() callers one scripted result; a single mutex guards the answer, the gate and
 * the call records, so a test can change or read them from another thread.
 */
#include "platform/fake/FakeTextRecognizer.h"

namespace pastiva {

void FakeTextRecognizer::setLines(const QStringList &lines)
{
    const QMutexLocker locker(&m_mutex);
    m_answer = {lines, {}};
}

void FakeTextRecognizer::setError(const QString &error)
{
    const QMutexLocker locker(&m_mutex);
    m_answer = {{}, error};
}

void FakeTextRecognizer::hold()
{
    const QMutexLocker locker(&m_mutex);
    m_held = true;
}

void FakeTextRecognizer::release()
{
    const QMutexLocker locker(&m_mutex);
    m_held = false;
    m_released.wakeAll();
}

int FakeTextRecognizer::callCount() const
{
    const QMutexLocker locker(&m_mutex);
    return m_callCount;
}

QSize FakeTextRecognizer::lastImageSize() const
{
    const QMutexLocker locker(&m_mutex);
    return m_lastImageSize;
}

TextRecognition FakeTextRecognizer::recognize(const QImage &image) const
{
    QMutexLocker locker(&m_mutex);
    // Counted before the gate, so a held call already shows in callCount().
    ++m_callCount;
    m_lastImageSize = image.size();
    // Waiting gives up the mutex, so the answer can still change until release(); the loop
    // rechecks the gate after each wake.
    while (m_held)
        m_released.wait(&m_mutex);
    return m_answer;
}

} // namespace pastiva
