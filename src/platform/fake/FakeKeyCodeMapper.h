#pragma once

#include "platform/KeyCodeMapper.h"

#include <QMap>

namespace pastiva {

// A key-code mapper over a settable table, for tests of the model. Starts on
// US QWERTY; German and Russian presets cover the letters, digits, the
// punctuation of the main block and the named keys the popup uses.
class FakeKeyCodeMapper final : public KeyCodeMapper {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeKeyCodeMapper)

public:
    struct Mapping {
        std::optional<Qt::Key> key;
        QString character;
        friend bool operator==(const Mapping &, const Mapping &) = default;
    };
    struct Layout {
        QString name;
        bool latin = true;
        QMap<unsigned int, Mapping> keys;
    };

    static Layout us();
    static Layout german();
    static Layout russian();

    explicit FakeKeyCodeMapper(QObject *parent = nullptr);

    // Both emit layoutChanged(), as a real layout switch does.
    void setLayout(Layout layout);
    void setMapping(unsigned int keyCode, Mapping mapping);
    const Layout &layout() const { return m_layout; }

    std::optional<Qt::Key> key(unsigned int keyCode) const override;
    QString character(unsigned int keyCode) const override;
    std::optional<unsigned int> keyCode(Qt::Key key) const override;
    std::optional<Qt::Key> qwertyKey(unsigned int keyCode) const override;
    std::optional<unsigned int> qwertyKeyCode(Qt::Key key) const override;
    QString layoutName() const override { return m_layout.name; }
    bool isLatinLayout() const override { return m_layout.latin; }

private:
    Layout m_layout;
    const Layout m_qwerty;
};

} // namespace pastiva
