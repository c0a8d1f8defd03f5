/*
 * Manages the user's sound folder under the app data directory. It lists files with an accepted
 * extension as sounds sorted by name, finds one by exact name, copies new files in under a free
 * name, and deletes them. A sound's name is its file name without the last suffix, and its URL is
 * the local file. Every call re-reads the folder, and folderPath() creates the folder when needed.
 */
#include "sound/AmbienceLibrary.h"

#include "platform/files/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace AmbienceLibrary {
namespace {

// Unicode code-point order after NFC normalisation (not UTF-16 unit order).
int compareText(const QString &a, const QString &b)
{
    // Normalising first makes precomposed and decomposed forms of the same text compare equal.
    // Comparing UCS-4 values keeps characters outside the BMP in code-point order.
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    const auto [ix, iy] = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
    // A prefix sorts first, so "rain" comes before "rain 2".
    if (ix == x.end())
        return iy == y.end() ? 0 : -1;
    if (iy == y.end())
        return 1;
    return *ix < *iy ? -1 : 1;
}

bool accepted(const QFileInfo &info)
{
    // Only the last suffix is checked, ignoring case: "a.MP3" is accepted and "a.mp3.txt" is not.
    return extensions().contains(info.suffix().toLower());
}

Sound soundAt(const QString &path)
{
    // completeBaseName drops only the last suffix, so "rain.night.wav" is named "rain.night".
    return Sound{QFileInfo(path).completeBaseName(), QUrl::fromLocalFile(path)};
}

bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    // Sizes are compared before opening, and a file that fails to open counts as different.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!fa.atEnd()) {
        if (fa.read(chunk) != fb.read(chunk))
            return false;
    }
    return true;
}

} // namespace

const QSet<QString> &extensions()
{
    static const QSet<QString> set = {QStringLiteral("mp3"), QStringLiteral("m4a"),  QStringLiteral("aac"),
                                      QStringLiteral("wav"), QStringLiteral("aiff"), QStringLiteral("aif"),
                                      QStringLiteral("caf"), QStringLiteral("flac")};
    return set;
}

QString folderPath()
{
    QString path = AppPaths::dataDir() + QStringLiteral("/Sounds");
    // The folder is created on every call, so callers can copy into it at once.
    AppPaths::ensureDir(path);
    return path;
}

QList<Sound> sounds()
{
    const QDir dir(folderPath());
    if (!dir.exists())
        return {};
    // Hidden files are skipped (no QDir::Hidden).
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    QList<std::pair<Sound, QString>> found;
    for (const QFileInfo &info : entries) {
        if (accepted(info))
            found.append({soundAt(info.absoluteFilePath()), info.fileName()});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        const int byName = compareText(a.first.name, b.first.name);
        // Equal names, such as rain.mp3 and rain.wav (both "rain"), fall back to the file name, so
        // their order is the same in every listing.
        return byName != 0 ? byName < 0 : compareText(a.second, b.second) < 0;
    });
    QList<Sound> result;
    result.reserve(found.size());
    for (const auto &entry : found)
        result.append(entry.first);
    return result;
}

std::optional<Sound> sound(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    for (const Sound &s : sounds()) {
        // The comparison is exact, without normalisation; among duplicate names the first in sort
        // order wins.
        if (s.name == *name)
            return s;
    }
    return std::nullopt;
}

std::optional<Sound> add(const QString &sourcePath)
{
    const QFileInfo source(sourcePath);
    if (!accepted(source) || !source.isFile())
        return std::nullopt;
    const QString folder = folderPath();
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix();
    const QString dest = folder + QLatin1Char('/') + source.fileName();

    // Adding a file that is already in the folder, or one whose bytes match the file of the same
    // name, returns the existing sound instead of copying.
    if (QFileInfo::exists(dest)
        && (QFileInfo(dest).canonicalFilePath() == source.canonicalFilePath()
            || sameBytes(dest, source.absoluteFilePath())))
        return soundAt(dest);

    // A name is taken when a file of that name exists or a listed sound has it.
    QSet<QString> takenNames;
    // Names with other suffixes count too. With "rain.mp3" listed, adding a new "rain.wav" yields
    // "rain 2.wav".
    for (const Sound &s : sounds())
        takenNames.insert(s.name);
    QString name = base;
    QString target = dest;
    // The loop tries the original name first, then "base 2", "base 3" and so on, keeping the
    // source's suffix as written.
    for (int n = 2; QFileInfo::exists(target) || takenNames.contains(name); ++n) {
        name = base + QLatin1Char(' ') + QString::number(n);
        target = folder + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
        // Added before under this free name: that copy is the sound.
        if (QFileInfo::exists(target) && sameBytes(target, source.absoluteFilePath()))
            return soundAt(target);
    }
    // The loop has already picked a target that does not exist, so the copy never meets an
    // existing file.
    if (!QFile::copy(source.absoluteFilePath(), target))
        return std::nullopt;
    return soundAt(target);
}

void remove(const Sound &sound)
{
    // Only local URLs are removed, and the result of the removal is not reported.
    if (sound.url.isLocalFile())
        QFile::remove(sound.url.toLocalFile());
}

} // namespace AmbienceLibrary

// Both fields feed the hash, so a Sound can key a QSet or QHash.
size_t qHash(const AmbienceLibrary::Sound &sound, size_t seed)
{
    return qHashMulti(seed, sound.name, sound.url);
}
