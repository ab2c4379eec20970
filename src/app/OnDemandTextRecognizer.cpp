#include "app/OnDemandTextRecognizer.h"

#include "app/SiblingModule.h"
#include "app/ocr/TextRecognitionChannel.h"

#include <QBuffer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char **environ;

namespace pastiva {

namespace {

// Spawn settings that close what posix_spawn would otherwise leave to chance.
struct SpawnSettings {
    explicit SpawnSettings(int socket)
    {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, socket, STDIN_FILENO);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawnattr_init(&attributes);
        // The calling thread may block signals; the helper starts with none
        // blocked and SIGPIPE at its default, so it ends when the program is gone.
        sigset_t chosen;
        sigemptyset(&chosen);
        ::posix_spawnattr_setsigmask(&attributes, &chosen);
        sigaddset(&chosen, SIGPIPE);
        ::posix_spawnattr_setsigdefault(&attributes, &chosen);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings()
    {
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
    }
    Q_DISABLE_COPY_MOVE(SpawnSettings)

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The program's environment for the helper, with Tesseract on one thread
// unless the user chose otherwise. Tesseract spreads its work over a thread
// per core (OpenMP) whose steps wait for each other: on a busy machine every
// step waits for the slowest thread's turn, and one small image took half a
// minute to a minute and a half instead of one to three seconds.
std::vector<char *> helperEnvironment()
{
    static char oneThread[] = "OMP_THREAD_LIMIT=1";
    std::vector<char *> environment;
    bool chosen = false;
    for (char **entry = environ; *entry; ++entry) {
        chosen = chosen || std::strncmp(*entry, "OMP_THREAD_LIMIT=", 17) == 0;
        environment.push_back(*entry);
    }
    if (!chosen)
        environment.push_back(oneThread);
    environment.push_back(nullptr);
    return environment;
}

} // namespace

OnDemandTextRecognizer::OnDemandTextRecognizer(QString program, std::chrono::milliseconds limit)
    : m_program(program.isEmpty() ? SiblingModule::path("pastiva-ocr") : std::move(program))
    , m_limit(limit)
    , m_stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

OnDemandTextRecognizer::~OnDemandTextRecognizer()
{
    const std::lock_guard lock(m_mutex);
    end();
    if (m_stop >= 0)
        ::close(m_stop);
}

TextRecognition OnDemandTextRecognizer::recognize(const QImage &image) const
{
    // Lossless and quick to write; the helper reads every format the program does.
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", 100))
        return {{}, QStringLiteral("the image cannot be read")};
    return recognizeEncoded(png, -1);
}

TextRecognition OnDemandTextRecognizer::recognizeEncoded(const QByteArray &encoded, qint64 maximumPixels) const
{
    const std::lock_guard lock(m_mutex);
    if (isStopped())
        return {{}, QStringLiteral("text recognition stopped on the image"), true};
    QString error;
    if (m_helper == 0 && !start(&error))
        return {{}, error};
    const TextRecognitionChannel::Limit limit{std::chrono::steady_clock::now() + m_limit, m_stop};
    if (TextRecognitionChannel::writeRequest(m_socket, encoded, maximumPixels, limit)) {
        if (auto result = TextRecognitionChannel::readResult(m_socket, limit))
            return *result;
    }
    // Gone, confused or too slow: the next image gets a new helper.
    end();
    if (!isStopped() && std::chrono::steady_clock::now() >= limit.deadline)
        return {{}, QStringLiteral("text recognition did not answer in time"), true};
    return {{}, QStringLiteral("text recognition stopped on the image"), true};
}

void OnDemandTextRecognizer::releaseIdle() const
{
    const std::lock_guard lock(m_mutex);
    end();
}

void OnDemandTextRecognizer::stop() const
{
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_stop, &one, sizeof one);
}

bool OnDemandTextRecognizer::isStopped() const
{
    pollfd stop{m_stop, POLLIN, 0};
    return ::poll(&stop, 1, 0) > 0;
}

bool OnDemandTextRecognizer::start(QString *error) const
{
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        *error = QStringLiteral("text recognition cannot be started: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QByteArray program = QFile::encodeName(m_program);
    char *arguments[] = {program.data(), nullptr};
    pid_t helper = 0;
    int failure = 0;
    {
        const SpawnSettings settings(sockets[1]);
        auto environment = helperEnvironment();
        failure = ::posix_spawn(
            &helper, program.constData(), &settings.actions, &settings.attributes, arguments, environment.data());
    }
    ::close(sockets[1]);
    if (failure != 0) {
        ::close(sockets[0]);
        *error = QStringLiteral("text recognition cannot be started: %1: %2")
                     .arg(m_program, QString::fromLocal8Bit(std::strerror(failure)));
        return false;
    }
    m_helper = helper;
    m_socket = sockets[0];
    return true;
}

void OnDemandTextRecognizer::end() const
{
    const pid_t helper = m_helper;
    if (helper == 0)
        return;
    ::close(std::exchange(m_socket, -1));
    // It holds nothing worth finishing: no waiting for Tesseract's clean-up.
    // A stopped helper ends too.
    ::kill(helper, SIGKILL);
    while (::waitpid(helper, nullptr, 0) < 0 && errno == EINTR) { }
    m_helper = 0;
}

} // namespace pastiva
