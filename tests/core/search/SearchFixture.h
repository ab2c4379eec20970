#pragma once

#include "core/presentation/CharacterRange.h"
#include "core/presentation/HistoryItemDecorator.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/time/Scheduler.h"
#include "platform/fake/FakeInstalledApplications.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>

namespace pastiva {

// Failures show ranges as [start, end).
inline void PrintTo(const CharacterRange &range, std::ostream *out)
{
    *out << '[' << range.start << ", " << range.end << ')';
}

namespace test {

// The settings the decorators below are shown by, kept past the application
// as the decorators' context is; their folder goes when the test program ends.
inline Defaults &decoratorDefaults()
{
    static const QTemporaryDir settings;
    static auto *const defaults = new Defaults(settings.path());
    return *defaults;
}

inline std::shared_ptr<HistoryItemDecorator> decorator(const QString &title)
{
    // Search reads titles only: the decorators share a context nobody shows.
    static auto *const applications = new FakeInstalledApplications;
    static auto *const presentation = new PresentationContext(decoratorDefaults(), *applications, Scheduler::main());
    auto item = HistoryItem::create();
    item->setTitle(title);
    return std::make_shared<HistoryItemDecorator>(*presentation, item);
}

// A test name from a case's description.
inline std::string caseName(const char *description)
{
    std::string name(description);
    for (auto &c : name) {
        if (c == ' ')
            c = '_';
    }
    return name;
}

} // namespace test
} // namespace pastiva
