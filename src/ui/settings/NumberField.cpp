#include "ui/settings/NumberField.h"

#include "core/settings/Defaults.h"
#include "ui/settings/PaneWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace pastiva::settings {

namespace {

// Qt's spin box refuses a keystroke that would leave its range, so the digit
// that passes the maximum vanishes and Return stores the rest. This one lets
// every keystroke in and leaves the verdict to the field.
class UncutSpinBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    QValidator::State validate(QString &text, int &position) const override
    {
        const auto state = QSpinBox::validate(text, position);
        return state == QValidator::Invalid ? QValidator::Intermediate : state;
    }
};

} // namespace

NumberField::NumberField(const Key<int> &key, Defaults &defaults, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_defaults(defaults)
    , m_box(new UncutSpinBox(this))
    , m_line(new QHBoxLayout)
    , m_problem(problemLabel(this))
{
    const auto &rule = key.rule();
    m_box->setRange(
        rule.minimum.value_or(std::numeric_limits<int>::min()), rule.maximum.value_or(std::numeric_limits<int>::max()));
    // Stored on Return, on leaving the field and on each step of the arrows;
    // not while a number is half typed.
    m_box->setKeyboardTracking(false);
    m_box->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    m_box->installEventFilter(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    setFocusProxy(m_box);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_line->setContentsMargins(0, 0, 0, 0);
    m_line->addWidget(m_box);
    m_line->addStretch();
    layout->addLayout(m_line);
    layout->addWidget(m_problem);

    defaults.observe(
        key, m_box,
        [this](int value) {
            const QSignalBlocker blocker(m_box);
            m_box->setValue(value);
            showProblem({}); // the field shows what is stored
        },
        Defaults::Observe::initialAndChanges);
    connect(m_box, &QSpinBox::valueChanged, this, &NumberField::store);
    auto *edit = m_box->findChild<QLineEdit *>();
    // A refusal shown follows the corrections the user types.
    connect(edit, &QLineEdit::textEdited, this, [this] {
        if (!m_problem->isHidden())
            showProblem(typedProblem());
    });
    // Marked while it holds an entry that cannot be stored, not once the
    // stored value is back.
    connect(edit, &QLineEdit::textChanged, this, [this] { mark(!m_problem->isHidden() && !typedProblem().isEmpty()); });
}

QString NumberField::problem() const
{
    return m_problem->isHidden() ? QString() : m_problem->text();
}

void NumberField::addBeside(QWidget *widget, int stretch)
{
    m_line->insertWidget(m_line->count() - 1, widget, stretch);
}

QString NumberField::typedProblem() const
{
    if (m_box->hasAcceptableInput())
        return {};
    const auto typed = m_box->cleanText();
    if (typed.isEmpty())
        return tr("Nothing was stored: the field is empty.");
    bool number = false;
    const auto value = m_box->locale().toLongLong(typed, &number);
    if (!number)
        return tr("\"%1\" was not stored: it is not a whole number.").arg(typed);
    const auto fitting = std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    const auto refusal = m_key.refusal(int(fitting), m_defaults);
    if (fitting != value || refusal.isEmpty())
        return tr("%1 was not stored: it is out of range.").arg(typed);
    //: %1 is the number typed, %2 why the setting cannot take it ("must be at least 1")
    return tr("%1 was not stored: it %2.").arg(typed, refusal);
}

void NumberField::showProblem(const QString &problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_box->setAccessibleDescription(problem);
    mark(!problem.isEmpty() && !typedProblem().isEmpty());
}

void NumberField::mark(bool refused)
{
    auto palette = m_box->palette();
    palette.setColor(QPalette::Text, refused ? problemColor(palette) : this->palette().color(QPalette::Text));
    m_box->setPalette(palette);
}

void NumberField::store(int value)
{
    if (m_defaults.value(m_key) == value)
        return;
    const auto result = m_defaults.setValue(m_key, value);
    // Whatever the store did, the field shows what it holds.
    const QSignalBlocker blocker(m_box);
    m_box->setValue(m_defaults.value(m_key));
    showProblem(result.ok() ? QString() : tr("%1 was not stored: %2").arg(value).arg(result.error));
}

bool NumberField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The spin box would put the stored value back and say nothing:
            // the entry stays, marked, for the user to mend.
            if (const auto problem = typedProblem(); !problem.isEmpty()) {
                showProblem(problem);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the field puts the stored value back; the reason stays.
        if (const auto problem = typedProblem(); !problem.isEmpty())
            showProblem(problem);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pastiva::settings
