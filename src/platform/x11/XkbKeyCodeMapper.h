#pragma once

#include "platform/KeyCodeMapper.h"

#include <QByteArray>
#include <QString>

#include <future>
#include <memory>
#include <vector>

class QSocketNotifier;
struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace pastiva::x11 {

struct KeyMapping;

// The key-code mapper of the X server's core keyboard, read with
// xkbcommon-x11 on a connection of its own. It follows the server: a new
// keymap (setxkbmap, a desktop's layout settings) or a switch of the active
// layout group is picked up from XKB events as they arrive, and
// layoutChanged() is emitted. The QWERTY answers come from the "us" layout,
// compiled from the system's XKB data.
class XkbKeyCodeMapper final : public KeyCodeMapper {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XkbKeyCodeMapper)

public:
    // What the mapper reads from the X server before it can answer: a
    // connection of its own and the keymap on it. Read on any thread (it
    // takes a few round trips to the server and the keymap's compiling),
    // while the program does other work; the mapper is made from it on the
    // main thread. `openKeyboard` is the first step alone (the connection,
    // and everything read from the environment), for a caller that connects
    // on its own thread and reads the rest on another.
    class Keyboard;
    static Keyboard openKeyboard();
    static Keyboard readKeyboard(Keyboard opened);
    static Keyboard readKeyboard();

    // Connects to $DISPLAY; none, with the reason in `error`, when there is
    // no display or it lacks the XKB extension.
    static std::unique_ptr<XkbKeyCodeMapper> create(QString *error, QObject *parent = nullptr);
    // The same from a keyboard read before.
    static std::unique_ptr<XkbKeyCodeMapper> create(Keyboard keyboard, QString *error, QObject *parent = nullptr);
    // A mapper over a fixed keymap in XKB's text form, with no X server (a
    // Wayland seat's keymap); it follows no changes. None when it does not
    // compile.
    static std::unique_ptr<XkbKeyCodeMapper> fromKeymap(const QByteArray &keymap, QObject *parent = nullptr);
    ~XkbKeyCodeMapper() override;

    std::optional<Qt::Key> key(unsigned int keyCode) const override;
    QString character(unsigned int keyCode) const override;
    std::optional<unsigned int> keyCode(Qt::Key key) const override;
    std::optional<Qt::Key> qwertyKey(unsigned int keyCode) const override;
    std::optional<unsigned int> qwertyKeyCode(Qt::Key key) const override;
    QString layoutName() const override { return m_layoutName; }
    bool isLatinLayout() const override { return m_latin; }

private:
    using Table = std::vector<KeyMapping>; // indexed by keycode

    XkbKeyCodeMapper(Keyboard keyboard, QObject *parent);
    bool loadKeymap();
    void buildCurrentTable();
    void readEvents();

    xcb_connection_t *m_connection;
    const int32_t m_deviceId;
    const uint8_t m_xkbEventBase;
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
    xkb_state *m_state = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    Table m_current;
    // Compiled on a thread of its own, ready long before the first question.
    std::shared_future<Table> m_qwerty;
    QString m_layoutName;
    bool m_latin = true;
    unsigned int m_group = 0;
};

class XkbKeyCodeMapper::Keyboard final {
public:
    Keyboard() = default;
    Keyboard(Keyboard &&other) noexcept;
    Keyboard &operator=(Keyboard &&other) noexcept;
    ~Keyboard();

private:
    friend class XkbKeyCodeMapper;
    void swap(Keyboard &other) noexcept;

    QString m_error; // empty when read
    xcb_connection_t *m_connection = nullptr;
    int32_t m_deviceId = -1;
    uint8_t m_xkbEventBase = 0;
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
    xkb_state *m_state = nullptr;
};

} // namespace pastiva::x11
