/*
 * Runs a sound server of the test's own inside a temporary folder with its own socket, so a test
 * can play sound and record a source through it. The constructor calls start, which uses
 * pulseaudio when it is on the PATH and otherwise pipewire, wireplumber and pipewire-pulse on a
 * private session bus. Both paths end in waitForSink, which sets m_up once pactl finds the sink.
 * Any failure goes through fail, which keeps the reason and stops what was started.
 * SourceRecording runs parec against the server and gathers raw 16-bit samples for waitFor, take
 * and rms.
 */
#include "support/PrivateSoundServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <cmath>
#include <csignal>
#include <sys/prctl.h>

namespace {

// In milliseconds: starting a program or waiting for the server, one pactl run, and each of the
// two waits when stopping.
constexpr int kStartTimeoutMs = 10000;
constexpr int kProbeTimeoutMs = 2000;
constexpr int kStopTimeoutMs = 3000;

// Children of the test get SIGKILL when the test process dies, so a crashed
// or killed test leaves no daemon or recorder behind.
void dieWithParent(QProcess &process)
{
    // The modifier runs in the child between fork and exec, and the death signal setting survives
    // the exec.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void stop(QProcess &process)
{
    // Sends SIGTERM first and kills only a process still running after the timeout; one never
    // started or already exited is left alone.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kStopTimeoutMs)) {
        process.kill();
        process.waitForFinished(kStopTimeoutMs);
    }
}

} // namespace

PrivateSoundServer::PrivateSoundServer()
{
    start();
}

void PrivateSoundServer::start()
{
    // Both client programs are needed whichever daemon runs: pactl probes and loads modules, parec
    // records.
    if (QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        return fail(QStringLiteral("no pactl or parec program on the PATH (pulseaudio-utils)"));
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // runtime is limited to its owner; the client config written next turns autospawn off, so a
    // client that misses the private server does not start a daemon of its own.
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    for (const QString &sub : {QStringLiteral("home"), QStringLiteral("runtime"), QStringLiteral("state")})
        QDir().mkpath(m_dir.filePath(sub));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile conf(clientConfig());
    if (!conf.open(QIODevice::WriteOnly) || conf.write("autospawn = no\n") < 0)
        return fail(QStringLiteral("cannot write %1").arg(clientConfig()));
    conf.close();

    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    // PipeWire is tried only without pulseaudio, and all four of its programs must exist before
    // any starts.
    if (!pulseaudio.isEmpty())
        return startPulseAudio(pulseaudio);
    for (const char *program : {"pipewire", "wireplumber", "pipewire-pulse", "dbus-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return fail(QStringLiteral("no pulseaudio program on the PATH, and no PipeWire to use instead "
                                       "(%1 is missing; PipeWire needs pipewire, wireplumber, pipewire-pulse "
                                       "and dbus-daemon)")
                            .arg(QString::fromLatin1(program)));
    }
    startPipeWire();
}

// Points every home, state and runtime path into the temporary folder and drops variables that
// could lead a daemon to the display or to another sound server.
QProcessEnvironment PrivateSoundServer::environment() const
{
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime + QStringLiteral("/pulse"));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), clientConfig());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("PULSE_SERVER"));
    env.remove(QStringLiteral("PIPEWIRE_REMOTE"));
    env.remove(QStringLiteral("PIPEWIRE_RUNTIME_DIR"));
    return env;
}

void PrivateSoundServer::startPulseAudio(const QString &daemon)
{
    // The socket path is set here and handed to the protocol module, so address and waitForSink
    // find it.
    m_socket = m_dir.filePath(QStringLiteral("native"));
    m_daemon.setProcessEnvironment(environment());
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    dieWithParent(m_daemon);
    // -n: no default script, so nothing but the modules named here loads;
    // that is also what lets the daemon run as root without --system.
    m_daemon.start(daemon,
                   {
                       QStringLiteral("-n"),
                       QStringLiteral("--daemonize=no"),
                       QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--disallow-exit"),
                       QStringLiteral("--realtime=no"),
                       QStringLiteral("--high-priority=no"),
                       QStringLiteral("--disable-shm=yes"),
                       QStringLiteral("--log-target=stderr"),
                       QStringLiteral("--load=module-null-sink sink_name=%1 rate=48000").arg(sinkName),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket),
                   });
    if (!m_daemon.waitForStarted(kStartTimeoutMs))
        return fail(QStringLiteral("pulseaudio did not start: %1").arg(m_daemon.errorString()));
    // The null sink came with the command line, so nothing is loaded.
    waitForSink(false);
}

void PrivateSoundServer::startPipeWire()
{
    // wireplumber reads its settings from the private home, after its own
    // (the 50- files turn the monitors on, 90- starts them): no device
    // monitor runs, so no sound card, camera or Bluetooth device is opened.
    const QString wireplumber = m_dir.filePath(QStringLiteral("home/wireplumber"));
    const struct
    {
        const char *folder;
        QByteArray lines;
    } settings[] = {
        {"main.lua.d",
         "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n"},
        {"bluetooth.lua.d", "bluez_monitor.enabled = false\n"},
    };
    for (const auto &setting : settings) {
        const QString folder = wireplumber + QLatin1Char('/') + QString::fromLatin1(setting.folder);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/51-private-test.lua"));
        if (!file.open(QIODevice::WriteOnly) || file.write(setting.lines) < 0)
            return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    }
    // wireplumber does not run without a session bus; this one is the test's own.
    m_bus = std::make_unique<PrivateBus>();
    if (!m_bus->isUp())
        return fail(QStringLiteral("no private session bus for PipeWire"));
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    m_socket = m_dir.filePath(QStringLiteral("runtime/pulse/native"));

    const struct
    {
        QProcess *process;
        const char *program;
    } daemons[] = {{&m_daemon, "pipewire"}, {&m_policy, "wireplumber"}, {&m_pulse, "pipewire-pulse"}};
    // Started in order: the graph daemon, its session manager, then the Pulse protocol server; the
    // first that fails ends the loop, and fail stops those already running.
    for (const auto &d : daemons) {
        d.process->setProcessEnvironment(env);
        d.process->setProcessChannelMode(QProcess::MergedChannels);
        dieWithParent(*d.process);
        d.process->start(QString::fromLatin1(d.program), {});
        if (!d.process->waitForStarted(kStartTimeoutMs))
            return fail(
                QStringLiteral("%1 did not start: %2").arg(QString::fromLatin1(d.program), d.process->errorString()));
    }
    // No null sink is configured here, so waitForSink loads one.
    waitForSink(true);
}

void PrivateSoundServer::waitForSink(bool load)
{
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // loaded starts true when the sink needs no loading. Each 50 ms round first fails if a started
    // daemon exited; once the socket exists it loads the sink after pactl info succeeds, retrying
    // on later rounds, and declares the server up when the sink is listed.
    bool loaded = !load;
    QString said;
    while (!deadline.hasExpired()) {
        if (anyExited(&said))
            return fail(QStringLiteral("the sound server exited: %1").arg(said));
        if (QFileInfo::exists(m_socket)) {
            if (!loaded && pactl({QStringLiteral("info")}))
                loaded = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                QStringLiteral("sink_name=") + sinkName, QStringLiteral("rate=48000")});
            if (loaded && answers()) {
                m_up = true;
                return;
            }
        }
        QThread::msleep(50);
    }
    // On timeout the daemons' merged output becomes the reason.
    for (QProcess *p : {&m_daemon, &m_policy, &m_pulse})
        said += QString::fromLocal8Bit(p->readAll()).trimmed();
    fail(QStringLiteral("the sound server did not answer within %1 ms: %2").arg(kStartTimeoutMs).arg(said));
}

bool PrivateSoundServer::anyExited(QString *said)
{
    for (QProcess *p : {&m_daemon, &m_policy, &m_pulse}) {
        // A process never started has no program and is skipped, so under pulseaudio only m_daemon
        // is watched; the first exited one is reported with its output.
        if (p->program().isEmpty() || p->state() != QProcess::NotRunning)
            continue;
        *said = QStringLiteral("%1: %2").arg(p->program(), QString::fromLocal8Bit(p->readAll()).trimmed());
        return true;
    }
    return false;
}

// Reverse of the PipeWire start order.
PrivateSoundServer::~PrivateSoundServer()
{
    stop(m_pulse);
    stop(m_policy);
    stop(m_daemon);
}

QString PrivateSoundServer::address() const
{
    return QStringLiteral("unix:") + m_socket;
}

bool PrivateSoundServer::pactl(const QStringList &arguments, QByteArray *output) const
{
    QProcess probe;
    dieWithParent(probe);
    // Only the client config is added to the system environment; the server is named by --server,
    // not through the private paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), clientConfig());
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + address()} + arguments);
    // A hung probe is killed and counts as failure; stdout is returned whenever it finished, and
    // success needs a normal exit with code 0.
    if (!probe.waitForFinished(kProbeTimeoutMs)) {
        probe.kill();
        probe.waitForFinished(kProbeTimeoutMs);
        return false;
    }
    if (output)
        *output = probe.readAllStandardOutput();
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

bool PrivateSoundServer::answers() const
{
    // Ready once the sink's name appears anywhere in the short sink list.
    QByteArray sinks;
    return pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &sinks)
           && sinks.contains(sinkName.toUtf8());
}

void PrivateSoundServer::fail(const QString &why)
{
    // The reason is kept for the test to show, and every daemon started so far is stopped.
    m_whyNot = why;
    stop(m_pulse);
    stop(m_policy);
    stop(m_daemon);
}

SourceRecording::SourceRecording(const PrivateSoundServer &server, const QString &source)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), server.clientConfig());
    m_process.setProcessEnvironment(env);
    dieWithParent(m_process);
    // Output is appended only while an event loop runs, such as the qWait in waitFor.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                     [this] { m_bytes += m_process.readAllStandardOutput(); });
    // Raw signed 16-bit little-endian samples at rate and channels, which waitFor and rms assume.
    m_process.start(QStringLiteral("parec"),
                    {QStringLiteral("--server=") + server.address(), QStringLiteral("--device=") + source,
                     QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(rate),
                     QStringLiteral("--channels=%1").arg(channels), QStringLiteral("--latency-msec=20")});
    // Only recorded; waitFor later reports parec's exit.
    if (!m_process.waitForStarted(kStartTimeoutMs))
        m_whyNot = QStringLiteral("parec did not start: %1").arg(m_process.errorString());
}

SourceRecording::~SourceRecording()
{
    stop(m_process);
}

bool SourceRecording::waitFor(int milliseconds, int timeoutMs)
{
    // Two bytes a sample per channel: at a rate of 48000 with 2 channels, 100 ms needs 48000 × 2 ×
    // 2 × 100 / 1000 = 19200 bytes.
    const qsizetype wanted = qsizetype(rate) * channels * 2 * milliseconds / 1000;
    const QDeadlineTimer deadline(timeoutMs);
    // Counts bytes since recording began or since the last take; fails when parec exits or the
    // deadline passes.
    while (m_bytes.size() < wanted) {
        if (m_process.state() == QProcess::NotRunning) {
            m_whyNot = QStringLiteral("parec exited: %1").arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
            return false;
        }
        if (deadline.hasExpired()) {
            m_whyNot = QStringLiteral("parec delivered %1 of %2 bytes in %3 ms")
                           .arg(m_bytes.size())
                           .arg(wanted)
                           .arg(timeoutMs);
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

QByteArray SourceRecording::take()
{
    QByteArray out;
    // Hands over everything gathered and leaves m_bytes empty, so later waits count only new
    // audio.
    out.swap(m_bytes);
    return out;
}

double SourceRecording::rms(const QByteArray &samples)
{
    // All channels are pooled, a trailing odd byte is ignored and empty input gives 0. Each sample
    // is read little-endian and signed, so bytes 0x00 then 0x80 give −32768, and a steady ±1000
    // signal gives 1000.
    const qsizetype count = samples.size() / 2;
    if (count == 0)
        return 0.0;
    const auto *data = reinterpret_cast<const uchar *>(samples.constData());
    double sum = 0.0;
    for (qsizetype i = 0; i < count; ++i) {
        const auto value = qint16(quint16(data[2 * i]) | quint16(data[2 * i + 1]) << 8);
        sum += double(value) * double(value);
    }
    return std::sqrt(sum / double(count));
}
