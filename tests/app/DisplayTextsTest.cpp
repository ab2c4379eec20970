// Every text the program's windows show went through a translation that
// lupdate found: with each text of translations/pastiva.ts "translated" as
// itself behind a mark, a text without the mark was never looked up, or was
// looked up in another context than the one it is listed in.
#include "app/tray/StatusMenu.h"
#include "app/tray/StatusMenuModel.h"
#include "support/HistoryFixture.h"
#include "ui/about/AboutDialog.h"
#include "ui/dialogs/Confirmations.h"
#include "ui/popup/ContentView.h"
#include "ui/popup/FloatingPanel.h"
#include "ui/popup/list/HistoryListModel.h"
#include "ui/popup/preview/PreviewItemView.h"
#include "ui/settings/ApplicationChooser.h"
#include "ui/settings/NotificationSettingsDialog.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/ShortcutRecorder.h"
#include "ui/settings/StorageSettingsPane.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>

namespace {

using namespace pastiva;
using namespace Qt::StringLiterals;

const auto mark = u"[tr]"_s; // lrelease's -markuntranslated, in tests/CMakeLists.txt

// What a widget and its children show: texts, tooltips, accessible names,
// items, tabs, actions and the headers and rows of their models.
class ShownTexts {
public:
    // Texts that are the data shown, not the program's words.
    explicit ShownTexts(QStringList data)
        : m_data(std::move(data))
    {
    }

    // Reads the root itself first, as findChildren leaves it out, then its descendants at any
    // depth. Findings add up over calls, so one collector can take several windows, or the same
    // one again after it has changed.
    void collect(const QWidget &root)
    {
        read(root);
        for (const auto *widget : root.findChildren<QWidget *>())
            read(*widget);
    }
    // Reports a text only when it has a letter, no mark and no equal among the data. "200" or an
    // empty text passes for want of a letter, so callers need not test for one; "3:05 PM" has
    // letters and is reported unless the data holds exactly that.
    void add(const QString &where, const QString &text)
    {
        // Symbols, numbers and the data are the same in every language.
        static const QRegularExpression letter(u"\\p{L}"_s);
        if (!text.contains(mark) && text.contains(letter) && !m_data.contains(text))
            m_unmarked << where + u": "_s + text;
    }
    const QStringList &unmarked() const { return m_unmarked; }

private:
    // Qt's standard buttons, a tab bar's scroll buttons and line-edit icons
    // come with Qt's own texts.
    static bool showsQtsOwnTexts(const QWidget &widget)
    {
        const auto *parent = widget.parentWidget();
        const auto *box = qobject_cast<const QDialogButtonBox *>(parent);
        auto *button = qobject_cast<QAbstractButton *>(const_cast<QWidget *>(&widget));
        // NoButton means the program added the button with its own words, so that one is still
        // checked. The icon button's class is private to Qt, so it is matched by name.
        return (box && button && box->standardButton(button) != QDialogButtonBox::NoButton)
            || qobject_cast<const QTabBar *>(parent) || widget.inherits("QLineEditIconButton");
    }
    // A command to copy is typed as it stands, in any language.
    static bool isCommand(const QWidget &widget)
    {
        // A plain label has no keyboard selection unless it is switched on, so this flag is what
        // tells a command from the other labels.
        const auto *label = qobject_cast<const QLabel *>(&widget);
        return label && label->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
    }

    // Reads one widget and not its children, which collect passes in by themselves; so a widget
    // skipped here does not hide what is inside it. The type checks are not exclusive: a widget
    // goes through each that fits.
    void read(const QWidget &widget)
    {
        if (showsQtsOwnTexts(widget) || isCommand(widget))
            return;
        const auto where = QString::fromLatin1(widget.metaObject()->className()) + u' ' + widget.objectName();
        if (widget.isWindow())
            add(where, widget.windowTitle());
        add(where, widget.toolTip());
        add(where, widget.accessibleName());
        if (const auto *label = qobject_cast<const QLabel *>(&widget))
            add(where, label->text());
        if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
            add(where, button->text());
        if (const auto *edit = qobject_cast<const QLineEdit *>(&widget))
            add(where, edit->placeholderText());
        if (const auto *spin = qobject_cast<const QSpinBox *>(&widget))
            add(where, spin->suffix());
        if (const auto *box = qobject_cast<const QComboBox *>(&widget)) {
            for (int i = 0; i < box->count(); ++i)
                add(where, box->itemText(i));
        }
        if (const auto *tabs = qobject_cast<const QTabWidget *>(&widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(where, tabs->tabText(i));
        }
        // A menu's entries are its actions. An action without a tooltip of its own gives its text
        // as one, so a marked entry passes both times.
        for (const auto *action : widget.actions()) {
            add(where, action->text());
            add(where, action->toolTip());
        }
        if (const auto *view = qobject_cast<const QAbstractItemView *>(&widget))
            readModel(where, *view->model());
    }
    void readModel(const QString &where, const QAbstractItemModel &model)
    {
        // A model that sets no header answers with the column's number, 1 for column 0, which has
        // no letter and so passes.
        for (int column = 0; column < model.columnCount(); ++column)
            add(where, model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        // The history's rows show copies; the footer's rows are the program's.
        const auto *rows = qobject_cast<const HistoryListModel *>(&model);
        // The cast gives null for any other kind of model, so of those just the headers are read.
        if (!rows || rows->block() != HistoryListModel::Block::footer)
            return;
        for (int row = 0; row < model.rowCount(); ++row) {
            add(where, model.index(row, 0).data(Qt::DisplayRole).toString());
            add(where, model.index(row, 0).data(Qt::ToolTipRole).toString());
        }
    }

    const QStringList m_data;
    QStringList m_unmarked;
};

class DisplayTextsTest : public test::HistoryFixture {
protected:
    DisplayTextsTest()
    {
        // ASSERT_TRUE would return from the function, which a constructor does not allow.
        EXPECT_TRUE(m_marked.load(QStringLiteral(PASTIVA_MARKED_TRANSLATION)));
        // The application keeps a pointer to the member, not a copy. It goes in before the test
        // body builds a window, as a text is looked up when it is set and one set earlier could
        // lack the mark.
        QCoreApplication::installTranslator(&m_marked);
        m_platform.screens.setScreens({{QRectF(0, 0, 1000, 800), QRectF(0, 0, 1000, 800)}});
    }
    ~DisplayTextsTest() override { QCoreApplication::removeTranslator(&m_marked); }

    settings::SettingsServices services()
    {
        // Holds pointers to the fixture's fakes, so what is built from it must not outlive the
        // test.
        return {.defaults = defaults(),
            .launchAtLogin = m_platform.launchAtLogin,
            .keyCodeMapper = m_mapper,
            .hotkeys = &m_platform.hotkeys,
            .appState = m_appState,
            .applications = &m_platform.installedApplications,
            .databasePath = m_home.dataHome() + u"/Storage.sqlite"_s,
            .updates = {}};
    }
    // The shortcuts as the recorders show them, which are key names.
    QStringList shortcutNames()
    {
        QStringList names;
        // Taken from the recorder's own function with the same mapper, since add only lets through
        // a text equal to the one shown.
        for (const auto *key : {&Keys::popupShortcut, &Keys::pinShortcut, &Keys::deleteShortcut})
            names << settings::ShortcutRecorder::describe(defaults().value(*key), m_mapper);
        return names;
    }

    QTranslator m_marked;
};

TEST_F(DisplayTextsTest, TheSettingsWindowAndItsDialogsShowOnlyTranslatedTexts)
{
    settings::SettingsWindow window(services());
    settings::StorageSettingsPane storage(services()); // for the size it shows
    settings::NotificationSettingsDialog notifications(defaults());
    settings::ApplicationChooser chooser(m_platform.installedApplications);
    ShownTexts texts(shortcutNames() << storage.databaseSizeText());
    texts.collect(window);
    texts.collect(notifications);
    texts.collect(chooser);
    EXPECT_EQ(texts.unmarked(), QStringList());
}

TEST_F(DisplayTextsTest, ThePopupItsPreviewAndItsQuestionShowOnlyTranslatedTexts)
{
    copy("an item to preview");
    auto *content = new ContentView(*m_appState, defaults(), m_mapper);
    FloatingPanel panel(
        FloatingPanel::Services{defaults(), m_platform.screens, m_platform.windowFocus, m_platform.compositor}, content,
        [] {});
    const auto &item = history().all().first();
    PreviewItemView preview(item, defaults(), m_mapper, QSize(1000, 800));
    Confirmations confirmations(m_appState->footer(), defaults(), m_platform.windowFocus, panel);
    // Returns with the question still open, so it can be found and read below; the answer is of no
    // interest.
    confirmations.askToClear([](bool) {});

    const QLocale locale;
    QStringList data{item->text()};
    // Date and time are listed apart, each as a whole text that add can match. With a single copy
    // both moments may be alike; a repeated entry does no harm.
    for (const auto &time : {item->item()->firstCopiedAt(), item->item()->lastCopiedAt()}) {
        data << locale.toString(time.toLocalTime().date(), QLocale::ShortFormat)
             << locale.toString(time.toLocalTime().time(), QLocale::ShortFormat);
    }
    ShownTexts texts(data);
    texts.collect(panel);
    texts.collect(preview);
    const auto windows = QApplication::topLevelWidgets();
    // The dialog is found by its full class name, namespace included, so a rename must be made
    // here too.
    const auto question = std::find_if(windows.begin(), windows.end(),
        [](const QWidget *window) { return window->inherits("pastiva::ConfirmationDialog"); });
    ASSERT_NE(question, windows.end());
    texts.collect(**question);
    EXPECT_EQ(texts.unmarked(), QStringList());
    delete *question;
}

TEST_F(DisplayTextsTest, TheTrayMenuAndTheAboutWindowShowOnlyTranslatedTexts)
{
    tray::StatusMenuModel model(m_manager->recordingPause(), {[] {}, [] {}, [] {}, [] {}});
    tray::StatusMenu menu(model);
    AboutDialog about(About({u"https://example.org"_s, {}, {}}), QIcon());
    // The program's name is the same in every language, so it counts as data.
    ShownTexts texts({QCoreApplication::applicationName()});
    texts.collect(menu);
    texts.collect(about);
    // Paused for a while, and until resumed: other entries.
    model.trigger(u"pause-1-hour"_s);
    // The actions are read as they stand, so each state of the menu needs a collect of its own;
    // the check at the end covers all three.
    texts.collect(menu);
    model.trigger(u"pause-until-resumed"_s);
    texts.collect(menu);
    EXPECT_EQ(texts.unmarked(), QStringList());
}

} // namespace
