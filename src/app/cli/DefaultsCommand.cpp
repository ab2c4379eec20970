/*
 * Reads, writes and deletes single settings in the user's settings file from the command line.
 * run() picks the action by verb and exact argument count, and the helpers share one Defaults
 * object opened for that call. Names are resolved through findKey(), and values are checked
 * against their key before they are stored. Results go to Terminal::out, problems to
 * Terminal::error, and the returned exit status tells success, failure and wrong usage apart.
 */
#include "app/cli/DefaultsCommand.h"

#include "app/CommandLine.h"
#include "app/cli/Terminal.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pastiva::DefaultsCommand {

namespace {

// The value a reader of the key would get: the stored one when it decodes,
// otherwise the default.
QJsonValue effectiveValue(const Defaults &defaults, const KeyBase &key)
{
    const auto stored = defaults.storedValue(key.storedName());
    // A stored value that fails the key's read check is passed over silently, so the output shows
    // the default although the file holds something else.
    return !stored.isUndefined() && key.readProblem(stored).isEmpty() ? stored : key.defaultJson();
}

// Strings come out bare, without JSON quotes. QJsonDocument takes only an array or object at its
// top level, so other values are wrapped in an array and the brackets cut off again: true becomes
// [true], then true.
QString format(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

const KeyBase *findKey(const QString &name)
{
    // The unknown name is reported here, so callers only have to turn null into a failure status.
    const auto *key = Keys::find(name);
    if (!key)
        Terminal::error(
            QCoreApplication::translate("CommandLine", "pastiva: unknown setting \"%1\"").arg(name) + u'\n');
    return key;
}

int readAll(const Defaults &defaults)
{
    // QJsonObject keeps its keys sorted, so the output follows the key names and not the order of
    // the two lists.
    QJsonObject all;
    for (const auto *list : {&Keys::settings(), &Keys::shortcuts()}) {
        for (const auto *key : *list)
            all.insert(key->storedName(), effectiveValue(defaults, *key));
    }
    Terminal::out(QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented)));
    return CommandLine::success;
}

int read(const Defaults &defaults, const QString &name)
{
    const auto *key = findKey(name);
    if (!key)
        return CommandLine::failure;
    Terminal::out(format(effectiveValue(defaults, *key)) + u'\n');
    return CommandLine::success;
}

int write(Defaults &defaults, const QString &name, const QString &text)
{
    const auto *key = findKey(name);
    if (!key)
        return CommandLine::failure;
    const auto value = key->parse(text);
    // Text that does not parse gives a non-empty problem, so the value is dereferenced below only
    // when there is one.
    const auto problem = value ? key->writeProblem(*value, defaults) : QStringLiteral("expected ") + key->typeName();
    if (!problem.isEmpty()) {
        // Named as in the file, which is where the user meets it.
        Terminal::error(QCoreApplication::translate("CommandLine", "pastiva: \"%1\" is not a valid value for %2 (%3)")
                            .arg(text, key->storedName(), problem)
            + u'\n');
        return CommandLine::failure;
    }
    const auto result = defaults.store(key->storedName(), *value);
    if (!result.ok()) {
        Terminal::error(QStringLiteral("pastiva: %1\n").arg(result.error));
        return CommandLine::failure;
    }
    return CommandLine::success;
}

int remove(Defaults &defaults, const QString &name)
{
    const auto *key = findKey(name);
    if (!key)
        return CommandLine::failure;
    const auto result = defaults.reset(*key);
    if (!result.ok()) {
        Terminal::error(QStringLiteral("pastiva: %1\n").arg(result.error));
        return CommandLine::failure;
    }
    return CommandLine::success;
}

int usage()
{
    Terminal::error(
        QCoreApplication::translate("CommandLine", "Usage: pastiva defaults read [KEY] | write KEY VALUE | delete KEY")
        + u'\n');
    return CommandLine::usageError;
}

} // namespace

int run(const QStringList &arguments)
{
    // With no arguments this is an empty string, which matches no verb and ends in usage().
    const auto verb = arguments.value(0);
    const auto count = arguments.size();
    // A broken file stays where it is: this process holds no values that
    // could replace it, and writing would drop the user's other settings.
    Defaults defaults(Defaults::standardDirectory(), Defaults::BrokenFile::keep);
    if (verb == u"read" && count == 1)
        return readAll(defaults);
    if (verb == u"read" && count == 2)
        return read(defaults, arguments[1]);
    // The value must be one argument: a text with spaces that the shell splits raises the count
    // above 3 and gets the usage message.
    if (verb == u"write" && count == 3)
        return write(defaults, arguments[1], arguments[2]);
    if (verb == u"delete" && count == 2)
        return remove(defaults, arguments[1]);
    return usage();
}

} // namespace pastiva::DefaultsCommand
