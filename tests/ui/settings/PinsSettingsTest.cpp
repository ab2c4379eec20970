/*
 * Drives the pins table through a real pane: a test copies and pins items in the history, builds
 * the pane from services(), then works the model or an in-place editor and checks the result. Pane
 * and history share the same items, so an edit made in a cell is read back from the item itself,
 * and a pin made in the history has to turn up as a row. Tests that type into a cell show the pane
 * first and open the editor through the table, since the editor exists only from then on.
 */
#include "platform/PasteboardType.h"
#include "platform/fake/FakeHotkeyService.h"
#include "platform/fake/FakeLaunchAtLogin.h"
#include "support/HistoryFixture.h"
#include "ui/settings/PinsSettingsPane.h"
#include "ui/settings/PinsTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace pastiva;
using namespace pastiva::settings;
using namespace Qt::StringLiterals;

namespace {

class PinsSettingsTest : public test::HistoryFixture {
protected:
    // Hotkeys and applications are null, so the pane has to work without either. The designators
    // must keep the order in which SettingsServices declares its members, or this does not
    // compile.
    SettingsServices services()
    {
        return {.defaults = defaults(),
            .launchAtLogin = m_launchAtLogin,
            .keyCodeMapper = m_mapper,
            .hotkeys = nullptr,
            .appState = m_appState,
            .applications = nullptr,
            .databasePath = {},
            .updates = {}};
    }
    // Matches by the item a row holds, not by its displayed text. The title must exist in the
    // history, since the lookup result is dereferenced for each row compared; -1 means the item
    // has no row.
    int rowOf(const PinsTableModel &model, const QString &title)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.item(row) == byTitle(title)->item())
                return row;
        }
        return -1;
    }

    // A member rather than a local of services(), so that it outlives the pane built in a test
    // body.
    FakeLaunchAtLogin m_launchAtLogin;
};

TEST_F(PinsSettingsTest, AKeyPickerOffersItsOwnLetterAndTheFreeOnesOnly)
{
    copy("alpha");
    copy("beta");
    pin(u"alpha"_s);
    pin(u"beta"_s);
    PinsSettingsPane pane(services());
    auto &model = *pane.model();
    ASSERT_EQ(model.rowCount(), 2);
    const int a = rowOf(model, u"alpha"_s);
    const int b = rowOf(model, u"beta"_s);
    // Copies of the letters, so pinA still names alpha's old letter after alpha has been given
    // another one below.
    const auto pinA = *byTitle(u"alpha"_s)->item()->pin();
    const auto pinB = *byTitle(u"beta"_s)->item()->pin();

    const auto choicesA = model.pinChoices(a);
    EXPECT_TRUE(choicesA.contains(pinA));
    EXPECT_FALSE(choicesA.contains(pinB));

    // B's letter is refused for A; a free one is taken and released B's choices follow.
    EXPECT_FALSE(model.setData(model.index(a, PinsTableModel::key), pinB, Qt::EditRole));
    // The choices include alpha's own letter, and setting that again would prove nothing, so the
    // other end of the list is used when the last entry is alpha's.
    const auto freeLetter = choicesA.last() == pinA ? choicesA.first() : choicesA.last();
    EXPECT_TRUE(model.setData(model.index(a, PinsTableModel::key), freeLetter, Qt::EditRole));
    EXPECT_EQ(byTitle(u"alpha"_s)->item()->pin(), freeLetter);
    // Asked anew rather than kept from before: the choices depend on which letters are taken at
    // the time of the call.
    EXPECT_TRUE(model.pinChoices(b).contains(pinA));
    EXPECT_FALSE(model.pinChoices(b).contains(freeLetter));
}

TEST_F(PinsSettingsTest, EditingRichTextKeepsPlainTextAloneAndOtherContentIsNotEditable)
{
    copy({test::item({{PasteboardType::html(), "<b>bold</b>"}, {PasteboardType::string(), "bold"}})});
    copy({test::item({{PasteboardType::png(), test::pngBytes(QImage(4, 4, QImage::Format_RGB32))}})});
    for (const auto &decorator : history().all())
        history().togglePin(decorator);
    PinsSettingsPane pane(services());
    pane.show();
    auto &model = *pane.model();
    ASSERT_EQ(model.rowCount(), 2);
    // The order of the two rows is not assumed. With exactly two of them, the other row is 1 -
    // rich: 0 gives 1, and 1 gives 0.
    const int rich = model.isRichText(0) ? 0 : 1;
    const int image = 1 - rich;

    EXPECT_FALSE(model.flags(model.index(image, PinsTableModel::content)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(image, PinsTableModel::alias)) & Qt::ItemIsEditable);

    auto *table = pane.table();
    table->setCurrentIndex(model.index(rich, PinsTableModel::content));
    table->edit(model.index(rich, PinsTableModel::content));
    auto *editor = table->findChild<QLineEdit *>(u"contentEditor"_s);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->findChild<QAction *>(u"richTextWarning"_s));
    // End drops any selection and puts the cursor last; typed over selected text, the key would
    // leave "!" instead of "bold!".
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Exclam);
    // After the first keystroke the item holds plain text only, and the field keeps what was typed.
    const auto &contents = model.item(rich)->contents();
    // Stops the test here on a mismatch, because front() on an empty container is undefined.
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents.front().type(), PasteboardType::string());
    EXPECT_EQ(contents.front().value(), QByteArray("bold!"));
    EXPECT_EQ(editor->text(), u"bold!"_s);
}

TEST_F(PinsSettingsTest, DeleteRemovesTheSelectedPinAndNothingWithoutASelection)
{
    copy("keep");
    copy("remove");
    pin(u"keep"_s);
    pin(u"remove"_s);
    PinsSettingsPane pane(services());
    pane.deleteSelected();
    EXPECT_EQ(pane.model()->rowCount(), 2);

    // Selected by item, so the test holds whichever of the two pins is listed first.
    pane.table()->selectRow(rowOf(*pane.model(), u"remove"_s));
    pane.deleteSelected();
    EXPECT_EQ(pane.model()->rowCount(), 1);
    EXPECT_FALSE(byTitle(u"remove"_s));
    EXPECT_TRUE(byTitle(u"keep"_s));

    // Pins made elsewhere show up while the pane is open.
    copy("later");
    pin(u"later"_s);
    EXPECT_EQ(pane.model()->rowCount(), 2);
}

TEST_F(PinsSettingsTest, EscapeUndoesAnAliasEditStoredAsItWasTyped)
{
    copy("text");
    pin(u"text"_s);
    byTitle(u"text"_s)->item()->setTitle(u"Before"_s);
    PinsSettingsPane pane(services());
    pane.show();
    auto &model = *pane.model();
    // Kept to check the stored title directly, apart from what the model reports for the cell.
    const auto *item = model.item(0).get();
    const auto cell = model.index(0, PinsTableModel::alias);
    pane.table()->setCurrentIndex(cell);
    pane.table()->edit(cell);
    auto *editor = pane.table()->findChild<QLineEdit *>(u"aliasEditor"_s);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, u" and after"_s);
    // No Return was pressed: the title is already stored while the editor is still open, so Escape
    // has to put the old one back.
    EXPECT_EQ(item->title(), u"Before and after"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(item->title(), u"Before"_s);
    EXPECT_EQ(model.index(0, PinsTableModel::alias).data().toString(), u"Before"_s);
}

TEST_F(PinsSettingsTest, TabLeavesTheTable)
{
    copy("one");
    copy("two");
    pin(u"one"_s);
    pin(u"two"_s);
    PinsSettingsPane pane(services());
    // Created after the pane's own controls, which puts it behind them in the tab order, and
    // before show(), since a child added to a visible parent stays hidden. The pane deletes it.
    auto *after = new QLineEdit(&pane); // whatever comes next in the window
    pane.show();
    // Without an active window focusWidget() would not report the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    pane.table()->setFocus();
    // There are further cells to move to from here, so a table that used Tab to walk its cells
    // would keep the focus.
    pane.table()->setCurrentIndex(pane.model()->index(0, PinsTableModel::key));
    QTest::keyClick(pane.table(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

} // namespace
