#pragma once

// Pastiva as a GNOME user runs it: a separate process in the private headless
// Shell's session (through Xwayland, on the Shell's session bus), copies made
// by the session's other programs, everything checked through its command
// line, the clipboard and its database file.
#include "GnomeSession.h"
#include "core/storage/Storage.h"
#include "support/DatabaseQuery.h"

#include <QMap>

#include <sqlite3.h>

namespace pastiva::test {

class PastivaOnGnome : public GnomeSession {
protected:
    using GnomeSession::GnomeSession;
    ~PastivaOnGnome() override { stop(); }

    void start()
    {
        m_pastiva.setProcessEnvironment(environment());
        m_pastiva.setProcessChannelMode(QProcess::ForwardedChannels);
        endWithTheTest(m_pastiva);
        m_pastiva.start(QStringLiteral(PASTIVA_EXECUTABLE), {});
        ASSERT_TRUE(m_pastiva.waitForStarted());
        ASSERT_TRUE(waitFor([&] { return pastiva({u"list"_s}).status == 0; }, 30000)) << "Pastiva did not come up";
    }
    // Starts Pastiva and waits until a first copy, "warming up", went all the
    // way through the bridge into the history.
    void startAndWarmUp()
    {
        start();
        wlCopy(u"text/plain;charset=utf-8"_s, "warming up");
        ASSERT_TRUE(waitForItems(1)) << "the first copy was not recorded";
    }
    void stop()
    {
        if (m_pastiva.state() == QProcess::NotRunning)
            return;
        m_pastiva.terminate();
        m_pastiva.waitForFinished(15000);
    }
    ProgramRun pastiva(const QStringList &arguments) const
    {
        return run(QStringLiteral(PASTIVA_EXECUTABLE), arguments);
    }

    QStringList titles() const
    {
        QStringList titles;
        for (const auto &line : pastiva({u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts))
            titles << line.section(u'\t', 2);
        return titles;
    }
    bool waitForItems(qsizetype count, int milliseconds = 15000) const
    {
        return waitFor([&] { return query("SELECT count(*) FROM HistoryItem") >= count; }, milliseconds);
    }
    QString database() const { return Storage::urlIn(m_home.dataHome()); }
    qint64 query(const char *sql) const { return queryNumber(database(), sql); }

    // The stored types of the newest record and their bytes, in the order
    // they were stored (a type stored more than once, as file URLs are, has
    // its values joined by "\n").
    QMap<QString, QByteArray> newestContents() const
    {
        QMap<QString, QByteArray> contents;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(database()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db,
            "SELECT type, value FROM HistoryItemContent WHERE item = "
            "(SELECT id FROM HistoryItem ORDER BY lastCopiedAt DESC, id DESC LIMIT 1) ORDER BY id",
            -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            const QByteArray value(
                static_cast<const char *>(sqlite3_column_blob(statement, 1)), sqlite3_column_bytes(statement, 1));
            auto &stored = contents[type];
            stored = stored.isNull() ? value : stored + '\n' + value;
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return contents;
    }

    QProcess m_pastiva;
};

} // namespace pastiva::test
