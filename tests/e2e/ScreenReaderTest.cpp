// The popup as a screen reader hears it: the real program on a private X
// server, session bus and accessibility bus, keys from xdotool, and the
// accessibility tree read through AT-SPI as screen readers read it.
#include "e2e/RunningPastiva.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using pastiva::test::endWithTheTest;
using pastiva::test::waitFor;

// One object of the tree: its role, its name and the states that matter here.
struct Accessible {
    QString role;
    QString name;
    QStringList states;
};

class ScreenReaderTest : public pastiva::test::RunningPastiva {
protected:
    ScreenReaderTest()
        : RunningPastiva(pastiva::test::XvfbServer::WindowManager::openbox)
    {
        // Without a screen reader asking, Qt would keep its bridge off.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }
    ~ScreenReaderTest() override { qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"); }

    void SetUp() override
    {
        RunningPastiva::SetUp();
        // The accessibility bus is there before the program looks for it.
        m_accessibilityBus.setProcessEnvironment(environment());
        endWithTheTest(m_accessibilityBus);
        m_accessibilityBus.start(u"/usr/libexec/at-spi-bus-launcher"_s, {u"--launch-immediately"_s});
        ASSERT_TRUE(m_accessibilityBus.waitForStarted());
        ASSERT_TRUE(waitFor([&] {
            return run(u"dbus-send"_s,
                       {u"--print-reply"_s, u"--dest=org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus.GetAddress"_s})
                       .status
                == 0;
        })) << "no accessibility bus";
        start();
        for (const auto *text : {"#ff8800", "second copy", "third copy"})
            copy(text);
    }

    QList<Accessible> tree() const
    {
        const auto found = run(
            u"/usr/bin/python3"_s, {QStringLiteral(PASTIVA_TEST_SOURCES "/helpers/accessible_tree.py"), u"Pastiva"_s});
        QList<Accessible> objects;
        for (const auto &line : found.out.split(u'\n', Qt::SkipEmptyParts)) {
            const auto fields = line.trimmed().split(u'\t');
            objects.append({fields.value(0), fields.value(1), fields.value(2).split(u',', Qt::SkipEmptyParts)});
        }
        return objects;
    }
    static QList<Accessible> withState(const QList<Accessible> &objects, const QString &role, const QString &state)
    {
        QList<Accessible> found;
        for (const auto &object : objects) {
            if (object.role == role && object.states.contains(state))
                found.append(object);
        }
        return found;
    }

    QProcess m_accessibilityBus;
};

TEST_F(ScreenReaderTest, HearsThePopupItsSearchFieldAndTheSelectedRowAsItMoves)
{
    xdotool({u"key"_s, u"super+shift+c"_s});
    ASSERT_TRUE(waitFor([&] { return activeWindowName() == u"Pastiva"_s; })) << "the popup did not open";
    xdotool({u"key"_s, u"Down"_s, u"Down"_s});

    // The third row, a colour code, said as the colour it is.
    const auto expected = u"Colour #ff8800, Ctrl+3, 3 of 3"_s;
    QList<Accessible> objects;
    ASSERT_TRUE(waitFor([&] {
        objects = tree();
        const auto selected = withState(objects, u"list item"_s, u"selected"_s);
        return selected.size() == 1 && selected.first().name == expected;
    })) << "the selected rows: "
        << [&] {
               QStringList names;
               for (const auto &row : withState(objects, u"list item"_s, u"selected"_s))
                   names << row.name;
               return names.join(u" | "_s).toStdString();
           }();
    const auto focusedRows = withState(objects, u"list item"_s, u"focused"_s);
    ASSERT_EQ(focusedRows.size(), 1);
    EXPECT_EQ(focusedRows.first().name, expected);

    const auto fields = withState(objects, u"text"_s, u"showing"_s);
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields.first().name, u"Search history"_s);
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const Accessible &object) {
        return object.role != u"application"_s && object.name == u"Pastiva"_s;
    })) << "the popup has no name";
    // Every other row says where it is too.
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(),
        [](const Accessible &object) { return object.name == u"third copy, Ctrl+1, 1 of 3"_s; }));
}

} // namespace
