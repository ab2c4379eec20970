/*
 * Works the tabs of the ignore pane through their lists, buttons and inline editors, and compares
 * the rows shown with the values stored. Edits end in the store and the lists are read again after
 * it, while values set directly in the store must appear in the tabs too. Inline edits need
 * several turns of the event loop, so the tests go through helpers that wait for the editor and
 * let the edit settle. Applications come from a fake list of installed entries, which the
 * applications tab and the chooser share.
 */
#include "core/settings/Keys.h"
#include "platform/fake/FakeInstalledApplications.h"
#include "support/QtPrinting.h"
#include "support/Wait.h"
#include "ui/settings/ApplicationChooser.h"
#include "ui/settings/IgnoreApplicationsTab.h"
#include "ui/settings/IgnorePasteboardTypesTab.h"
#include "ui/settings/IgnoreRegexpsTab.h"
#include "ui/settings/IgnoreSecretsTab.h"
#include "ui/settings/IgnoreSettingsPane.h"
#include "ui/settings/SettingsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace pastiva;
using namespace pastiva::settings;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class IgnoreSettingsTest : public test::SettingsFixture {
protected:
    void SetUp() override
    {
        m_pane = std::make_unique<IgnoreSettingsPane>(services());
        // An editor counts as open only when it is visible, which needs a shown window. For the
        // same reason a test that opens editors first makes its tab the current one.
        m_pane->show();
    }

    // The user edits row `row` of `tab`, types `typed` over its text and ends
    // the edit with `key` (Return keeps it, Escape abandons it).
    void edit(EditableListTab *tab, int row, const QString &typed, Qt::Key key = Qt::Key_Return)
    {
        tab->list()->setCurrentRow(row);
        tab->list()->editItem(tab->list()->item(row));
        // The editor belongs to the view and may go away once the edit ends, so it is fetched anew
        // for each edit.
        auto *editor = openEditor(tab);
        ASSERT_TRUE(editor);
        // The old text is removed even when nothing is typed, so an empty `typed` really ends the
        // edit with an empty row.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, key);
        settle();
    }

    // The view commits an edit on a later turn of the event loop, and the tab
    // stores it on the turn after.
    static void settle()
    {
        // Two turns are needed for the commit and the storing; the third leaves room for what
        // these set off.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    static QLineEdit *openEditor(EditableListTab *tab)
    {
        // Closed editors linger until deleted: the open one is the one shown.
        QLineEdit *editor = nullptr;
        // The editor may open on a later turn of the event loop, so this waits up to two seconds.
        // The result is null if none appears.
        waitFor(
            [&] {
                for (auto *candidate : tab->list()->findChildren<QLineEdit *>()) {
                    if (candidate->isVisible())
                        editor = candidate;
                }
                return editor != nullptr;
            },
            2000);
        return editor;
    }

    // As a member of the derived class it is destroyed before the fixture's settings, which the
    // pane works on.
    std::unique_ptr<IgnoreSettingsPane> m_pane;
};

TEST_F(IgnoreSettingsTest, PasteboardTypesAddReplaceAndResetInSortedOrder)
{
    auto *tab = m_pane->pasteboardTypes();
    m_pane->tabs()->setCurrentWidget(tab);
    // Written past the tab, to show that the list follows the store.
    m_defaults.setValue(Keys::ignoredPasteboardTypes, StringSet{u"b.type"_s, u"z.type"_s});
    EXPECT_EQ(tab->rows(), QStringList({u"b.type"_s, u"z.type"_s}));

    tab->addButton()->click();
    // The second click adds the same placeholder again, which a set cannot hold twice. Its row
    // stands between "b.type" and "z.type" because rows are sorted, not appended.
    tab->addButton()->click(); // the set holds it once
    EXPECT_EQ(tab->rows(), QStringList({u"b.type"_s, u"xxx.yyy.zzz"_s, u"z.type"_s}));
    // The new row is ready to be typed over.
    auto *editor = openEditor(tab);
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, u"a.type"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // The typed text replaces the placeholder instead of joining it, and its row moves to the top,
    // where it sorts.
    EXPECT_EQ(m_defaults.value(Keys::ignoredPasteboardTypes), StringSet({u"a.type"_s, u"b.type"_s, u"z.type"_s}));
    EXPECT_EQ(tab->rows(), QStringList({u"a.type"_s, u"b.type"_s, u"z.type"_s}));

    // Row 2 is "z.type" in the order just checked.
    tab->list()->setCurrentRow(2);
    tab->removeButton()->click();
    EXPECT_EQ(tab->rows(), QStringList({u"a.type"_s, u"b.type"_s}));

    tab->findChild<QPushButton *>(u"resetPasteboardTypes"_s)->click();
    EXPECT_EQ(m_defaults.value(Keys::ignoredPasteboardTypes), Keys::defaultIgnoredPasteboardTypes());
}

TEST_F(IgnoreSettingsTest, AnAbandonedEmptiedOrUnchangedEditKeepsTheStoredValue)
{
    auto *tab = m_pane->regexps();
    m_pane->tabs()->setCurrentWidget(tab);
    const QStringList patterns{u"one"_s, u"two"_s};
    m_defaults.setValue(Keys::ignoreRegexp, patterns);
    // Four ways to end an edit without a change: abandoned, emptied, typed again as it was, and
    // invalid as a regular expression. Each starts from the same two patterns, so a case that
    // stored something would also upset the ones after it.
    const struct {
        const char *typed;
        Qt::Key key;
    } cases[]
        = {{"changed", Qt::Key_Escape}, {"", Qt::Key_Return}, {"one", Qt::Key_Return}, {"(unclosed", Qt::Key_Return}};
    for (const auto &c : cases) {
        edit(tab, 0, QString::fromLatin1(c.typed), c.key);
        EXPECT_EQ(m_defaults.value(Keys::ignoreRegexp), patterns) << c.typed;
        EXPECT_EQ(tab->rows(), patterns) << c.typed;
    }
    // After typing into one row, Return in another row that was not changed
    // does not carry that text over.
    tab->list()->editItem(tab->list()->item(0));
    // Escape drops this text, but a tab that remembered it could still store it with the next edit
    // that ends in Return.
    QTest::keyClicks(openEditor(tab), u"zzz"_s);
    QTest::keyClick(openEditor(tab), Qt::Key_Escape);
    // Typing "two" over "two" leaves the row unchanged, so nothing may be stored for either row.
    edit(tab, 1, u"two"_s);
    EXPECT_EQ(m_defaults.value(Keys::ignoreRegexp), patterns);
}

TEST_F(IgnoreSettingsTest, RegularExpressionsAddTwiceMoveEditedToTheEndAndRefuseInvalid)
{
    auto *tab = m_pane->regexps();
    m_pane->tabs()->setCurrentWidget(tab);
    // Regular expressions keep the order of a list, unlike the sorted pasteboard types.
    m_defaults.setValue(Keys::ignoreRegexp, QStringList{u"first"_s, u"second"_s, u"third"_s});

    // A changed entry is taken out and appended, so "^first$" ends up behind "third".
    edit(tab, 0, u"^first$"_s);
    EXPECT_EQ(m_defaults.value(Keys::ignoreRegexp), QStringList({u"second"_s, u"third"_s, u"^first$"_s}));

    tab->addButton()->click();
    // Adding stores the example at once and then opens its editor; Escape ends only the edit, and
    // the new entry stays.
    QTest::keyClick(openEditor(tab), Qt::Key_Escape);
    tab->addButton()->click();
    QTest::keyClick(openEditor(tab), Qt::Key_Escape);
    settle();
    const auto example = IgnoreRegexpsTab::example();
    EXPECT_EQ(
        m_defaults.value(Keys::ignoreRegexp), QStringList({u"second"_s, u"third"_s, u"^first$"_s, example, example}));
    // The two examples are at 3 and 4. Removing goes by value, so selecting one of them takes
    // both.
    tab->list()->setCurrentRow(3);
    tab->removeButton()->click(); // every equal entry goes
    EXPECT_EQ(m_defaults.value(Keys::ignoreRegexp), QStringList({u"second"_s, u"third"_s, u"^first$"_s}));

    // Invalid is shown while typing and never stored; one stored from elsewhere is marked.
    tab->list()->editItem(tab->list()->item(0));
    auto *editor = openEditor(tab);
    // Opening the editor selects the old text, so these keys replace it and the message quotes
    // only "[a-".
    QTest::keyClicks(editor, u"[a-"_s);
    EXPECT_FALSE(editor->toolTip().isEmpty());
    // The reason shows in the tab, not only in a tooltip, and stays once refused.
    EXPECT_TRUE(tab->shownProblem().startsWith(u"\"[a-\" is not a valid regular expression: U_REGEX_"_s))
        << tab->shownProblem().toStdString();
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // The count is still three: the refused text neither replaced an entry nor was added.
    EXPECT_EQ(m_defaults.value(Keys::ignoreRegexp).size(), 3);
    EXPECT_TRUE(tab->shownProblem().startsWith(u"Not stored: \"[a-\" is not"_s)) << tab->shownProblem().toStdString();
    // A valid edit of the same row clears the message left by the refused one.
    edit(tab, 0, u"second|2nd"_s);
    EXPECT_TRUE(tab->shownProblem().isEmpty());
    // The store refuses it too, so it comes by hand.
    auto values = stored();
    // Only this key is changed; the other stored values are written back as they were.
    values.insert(u"ignoreRegexp"_s, QJsonArray{u"(open"_s});
    QSaveFile file(m_defaults.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(values).toJson());
    // QSaveFile replaces the real file only on commit, so the refresh below would read the old
    // content without it.
    ASSERT_TRUE(file.commit());
    ASSERT_TRUE(m_defaults.refresh());
    EXPECT_FALSE(tab->list()->item(0)->toolTip().isEmpty());
    // The tooltip marks the row at once, but the reason is expected in the tab only after the row
    // is selected.
    tab->list()->setCurrentRow(0);
    EXPECT_TRUE(tab->shownProblem().contains(u"U_REGEX_MISMATCHED_PAREN"_s)) << tab->shownProblem().toStdString();
}

TEST_F(IgnoreSettingsTest, TheSecretsSwitchFollowsTheSettingAndNamesTheKinds)
{
    auto *tab = m_pane->secrets();
    m_pane->tabs()->setCurrentWidget(tab);
    EXPECT_TRUE(tab->checkBox()->isChecked()); // on by default
    // Both directions are checked: a click reaches the store, and a value written to the store
    // moves the check box back.
    tab->checkBox()->click();
    EXPECT_FALSE(m_defaults.value(Keys::ignoreSecrets));
    m_defaults.setValue(Keys::ignoreSecrets, true); // as `pastiva defaults write` would
    EXPECT_TRUE(tab->checkBox()->isChecked());
    const auto *kinds = tab->findChild<QLabel *>(u"secretKinds"_s);
    ASSERT_TRUE(kinds);
    EXPECT_TRUE(kinds->text().contains(u"GitHub tokens"_s));
    EXPECT_TRUE(kinds->text().contains(u"bank account numbers (IBAN)"_s));
}

TEST_F(IgnoreSettingsTest, ApplicationsAreChosenFromInstalledEntriesAndStoredByDesktopId)
{
    // Declared first so that it outlives the tab and the chooser, which are built on it.
    FakeInstalledApplications applications;
    applications.install(u"org.gnome.TextEditor"_s, u"/apps/org.gnome.TextEditor.desktop"_s, QIcon(), u"Text Editor"_s);
    applications.install(
        u"org.keepassxc.KeePassXC"_s, u"/apps/org.keepassxc.KeePassXC.desktop"_s, QIcon(), u"KeePassXC"_s);
    auto withApplications = services();
    withApplications.applications = &applications;
    IgnoreApplicationsTab tab(m_defaults, &applications);
    // This id has no installed entry, so the tab has no name to show for it.
    m_defaults.setValue(Keys::ignoredApps, QStringList{u"gone.Application"_s});

    ApplicationChooser chooser(applications);
    // The ids already ignored are passed in. Neither installed application is among them, so both
    // are offered.
    chooser.populate(m_defaults.value(Keys::ignoredApps));
    ASSERT_EQ(chooser.list()->count(), 2);
    EXPECT_EQ(chooser.list()->item(0)->text(), u"KeePassXC"_s); // by name
    chooser.list()->setCurrentRow(0);
    tab.add(chooser.chosen());
    tab.add(chooser.chosen()); // already listed: unchanged
    // The new id is appended after the existing one and stored as the desktop id, although the row
    // shows the name.
    EXPECT_EQ(m_defaults.value(Keys::ignoredApps), QStringList({u"gone.Application"_s, u"org.keepassxc.KeePassXC"_s}));
    EXPECT_EQ(tab.list()->item(1)->text(), u"KeePassXC"_s);

    // One no longer installed shows its id and can still be removed.
    EXPECT_EQ(tab.list()->item(0)->text(), u"gone.Application"_s);
    // Removing works on the stored id, so it does not need the application to be installed.
    tab.list()->setCurrentRow(0);
    tab.removeSelected();
    EXPECT_EQ(m_defaults.value(Keys::ignoredApps), QStringList({u"org.keepassxc.KeePassXC"_s}));
}

// An icon file is drawn on a worker: the lists show the generic icon at once
// and the application's once it is drawn.
TEST_F(IgnoreSettingsTest, ApplicationIconFilesArriveAfterTheGenericIcon)
{
    QTemporaryDir dir;
    const QString iconFile = dir.filePath(u"editor.svg"_s);
    QFile svg(iconFile);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
              R"(<rect width="16" height="16" fill="#ff0000"/></svg>)");
    // Closing writes the buffered text to disk, so the whole image is there before it is read for
    // drawing.
    svg.close();

    FakeInstalledApplications applications;
    // Grey stands for the generic icon and red for the application's own, so one pixel tells which
    // of them is shown.
    QPixmap grey(32, 32);
    grey.fill(Qt::gray);
    applications.setFallbackIcon(QIcon(grey));
    const QString entry = u"/apps/org.gnome.TextEditor.desktop"_s;
    applications.install(u"org.gnome.TextEditor"_s, entry, QIcon(), u"Text Editor"_s);
    applications.setIconFile(entry, iconFile);
    // Reads the middle of the icon at 24 by 24, away from edges that scaling could blend.
    const auto centre
        = [](const QListWidgetItem *item) { return item->icon().pixmap(QSize(24, 24)).toImage().pixelColor(12, 12); };

    // The grey check comes before any waiting, since the red icon replaces it once the event loop
    // has run. ASSERT_EQ returns from the lambda, which therefore returns nothing.
    const auto shownThenDrawn = [&](QListWidget *list) {
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(centre(list->item(0)), QColor(Qt::gray));
        EXPECT_TRUE(waitFor([&] { return centre(list->item(0)) == QColor(Qt::red); }));
    };
    IgnoreApplicationsTab tab(m_defaults, &applications);
    // The row appears through the setting, so the tab has to load the icon for a list that changed
    // after it was built.
    m_defaults.setValue(Keys::ignoredApps, QStringList{u"org.gnome.TextEditor"_s});
    shownThenDrawn(tab.list());
    ApplicationChooser chooser(applications);
    chooser.populate({});
    shownThenDrawn(chooser.list());
}

TEST_F(IgnoreSettingsTest, ReturnInTheChoosersFilterTakesTheFirstMatch)
{
    FakeInstalledApplications applications;
    for (const auto &[id, name] :
        {std::pair{u"org.gnome.TextEditor"_s, u"Text Editor"_s}, std::pair{u"org.gnome.Terminal"_s, u"Terminal"_s},
            std::pair{u"org.keepassxc.KeePassXC"_s, u"KeePassXC"_s}})
        applications.install(id, u"/apps/"_s + id + u".desktop"_s, QIcon(), name);
    ApplicationChooser chooser(applications);
    chooser.populate({});
    chooser.show();
    auto *filter = chooser.findChild<QLineEdit *>();
    // The filter ignores case. "te" matches two names, of which Terminal sorts first and is chosen
    // without a click.
    QTest::keyClicks(filter, u"te"_s); // Terminal and Text Editor, by name
    EXPECT_EQ(chooser.chosen(), u"org.gnome.Terminal"_s);
    // The filter is now "tex", which leaves only Text Editor, and the choice moves along with it.
    QTest::keyClicks(filter, u"x"_s);
    EXPECT_EQ(chooser.chosen(), u"org.gnome.TextEditor"_s);
    QTest::keyClick(filter, Qt::Key_Return);
    // Return both takes the match and closes the dialog as accepted; the choice can still be read
    // afterwards.
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.chosen(), u"org.gnome.TextEditor"_s);

    // Nothing matches: Return takes nothing.
    chooser.populate({});
    // Accepting has hidden the dialog, so it is shown again for the second half.
    chooser.show();
    QTest::keyClicks(filter, u"zzz"_s);
    QTest::keyClick(filter, Qt::Key_Return);
    // The dialog stays open, so Return on an empty result cannot be mistaken for a choice.
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_TRUE(chooser.chosen().isEmpty());
}

} // namespace
