#pragma once

#include <QString>
#include <QTemporaryDir>

namespace pastiva::test {

// Points HOME and the XDG directories at a fresh temporary folder for the
// lifetime of the object, and restores them afterwards.
class TemporaryHome final {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    QString path() const { return m_directory.path(); }
    QString configHome() const { return path() + QStringLiteral("/config"); }
    QString dataHome() const { return path() + QStringLiteral("/data"); }

private:
    QTemporaryDir m_directory;
    QByteArray m_saved[4];
};

} // namespace pastiva::test
