#include "platform/wayland/PipeReader.h"

#include "support/Wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

using namespace pastiva::wayland;
using namespace std::chrono_literals;

namespace {

// One end of a pipe that a thread writes like a clipboard owner: `pieces`
// one after the other, `pause` apart, then it closes the pipe unless told to
// keep it open.
struct Owner {
    QList<QByteArray> pieces;
    std::chrono::milliseconds pause{0};
    bool closes = true;
};

class Pipes {
public:
    explicit Pipes(const QList<Owner> &owners)
    {
        for (const auto &owner : owners) {
            int ends[2];
            EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            m_readEnds << ends[0];
            m_writers.emplace_back([owner, fd = ends[1], this] {
                for (const auto &piece : owner.pieces) {
                    qsizetype written = 0;
                    while (written < piece.size()) {
                        const auto n = ::write(fd, piece.constData() + written, size_t(piece.size() - written));
                        if (n <= 0)
                            break;
                        written += n;
                    }
                    std::this_thread::sleep_for(owner.pause);
                }
                if (owner.closes) {
                    // Written means closed too: an answer is whole only at
                    // its end of file.
                    ::close(fd);
                    ++m_written;
                    return;
                }
                ++m_written;
                // Holds the pipe open until the test is done with it.
                while (!m_done)
                    std::this_thread::sleep_for(5ms);
                ::close(fd);
            });
        }
    }
    ~Pipes()
    {
        m_done = true;
        for (auto &writer : m_writers)
            writer.join();
    }
    Pipes(const Pipes &) = delete;
    Pipes &operator=(const Pipes &) = delete;

    const QList<int> &readEnds() const { return m_readEnds; }
    // Until every owner has written all it writes (and closed its pipe if it
    // closes it).
    void waitUntilWritten() const
    {
        while (m_written < qsizetype(m_writers.size()))
            std::this_thread::sleep_for(1ms);
    }

private:
    QList<int> m_readEnds;
    std::vector<std::thread> m_writers;
    std::atomic_bool m_done = false;
    std::atomic<qsizetype> m_written = 0;
};

const PipeReader::Limits shortLimits{300ms, 2000ms};

// An owner writing into a pipe we gave up on gets an error, not a signal.
const bool pipeSignalIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

TEST(PipeReaderTest, ReadsEveryAnswerWholeWhateverOrderTheOwnerWritesIn)
{
    // Larger than a pipe holds, so an owner that writes one pipe after the
    // other is stuck unless all are read at once.
    ASSERT_TRUE(pipeSignalIgnored);
    const QByteArray large(1 << 20, 'x');
    const Pipes pipes({{{large}}, {{"<b>a</b>"}}, {{}}, {{"par", "ts"}, 20ms}});
    const auto answers = PipeReader::readAll(pipes.readEnds(), shortLimits);
    EXPECT_EQ(answers, (PipeReader::Answers{large, QByteArray("<b>a</b>"), QByteArray(""), QByteArray("parts")}));
}

TEST(PipeReaderTest, AnAnswerThatMissesItsLimitIsLeftOutAndTheOthersKept)
{
    struct Case {
        const char *name;
        Owner late;
    };
    const QList<Case> cases{
        {"never closes", {{"started"}, 0ms, false}},
        {"stalls between pieces", {{"one", "two"}, 1000ms}},
        // Each piece in time, the whole past the copy's limit.
        {"trickles past the copy's limit", {QList<QByteArray>(16, "."), 150ms}},
    };
    for (const auto &c : cases) {
        const Pipes pipes({{{"kept"}}, c.late});
        const auto answers = PipeReader::readAll(pipes.readEnds(), shortLimits);
        EXPECT_EQ(answers, (PipeReader::Answers{QByteArray("kept"), std::nullopt})) << c.name;
    }
}

TEST(PipeReaderTest, ANewerCopyEndsTheReadingOfTheOlderOneAtOnceInOrder)
{
    // Limits far beyond the test's patience: only the newer copy ends the wait.
    PipeReader reader({10s, 60s});
    QSignalSpy finished(&reader, &PipeReader::finished);
    const Pipes older({{{"written"}}, {{"started"}, 0ms, false}});
    const Pipes newer({{{"second"}}});
    older.waitUntilWritten();
    reader.read(1, older.readEnds());
    reader.read(2, newer.readEnds());
    ASSERT_TRUE(pastiva::test::waitFor([&] { return finished.size() >= 2; }, 5000));
    EXPECT_EQ(finished[0][0].toULongLong(), 1u);
    EXPECT_EQ(finished[0][1].value<PipeReader::Answers>(), (PipeReader::Answers{QByteArray("written"), std::nullopt}));
    EXPECT_EQ(finished[1][0].toULongLong(), 2u);
    EXPECT_EQ(finished[1][1].value<PipeReader::Answers>(), PipeReader::Answers{QByteArray("second")});
}

} // namespace
