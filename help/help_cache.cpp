/*
 * Derives cache entry names from a help file's namespace, deletes entries by such names, and sorts
 * the addresses a page may use. The result of collectionName is the input of indexFolderName.
 * Nothing is kept between calls, and only removeEntry touches the disk.
 */
#include "help/help_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace huemark::HelpCache {

namespace {

// In ASCII, 100 characters plus the suffix make 104 bytes, well below the usual 255-byte limit on
// a file name.
constexpr qsizetype LongestPlainNamespace = 100;
const QString CollectionSuffix = QStringLiteral(".qhc");

} // namespace

QString collectionName(const QString &helpNamespace)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    if (helpNamespace.size() <= LongestPlainNamespace && plain.match(helpNamespace).hasMatch())
        return helpNamespace + CollectionSuffix;
    const QByteArray hash = QCryptographicHash::hash(helpNamespace.toUtf8(), QCryptographicHash::Sha256).toHex();
    // 32 hex digits keep 128 bits of the hash, and the same namespace gives the same 46-character
    // name each time.
    return QStringLiteral("namespace-") + QString::fromLatin1(hash.left(32)) + CollectionSuffix;
}

// "a.qhc.qhc" gives ".a.qhc"; without the suffix, lastIndexOf returns -1 and left keeps the whole
// name.
QString indexFolderName(const QString &collectionName)
{
    // As the engine names it: up to the last ".qhc".
    return u'.' + collectionName.left(collectionName.lastIndexOf(CollectionSuffix));
}

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

bool removeEntry(const QString &folder, const QString &name)
{
    if (!isPlainName(name))
        return false;
    const QString inside = QFileInfo(folder).canonicalFilePath();
    // An empty path here would make the entry "/name", at the root of the file system.
    if (inside.isEmpty())
        return false;
    const QString path = inside + u'/' + name;
    struct stat entry {};
    // lstat also finds a link whose target is gone; an entry already absent counts as removed.
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return errno == ENOENT;
    // A link goes as a link: a folder behind it may be anyone's.
    if (S_ISDIR(entry.st_mode))
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool isOwnResource(const QUrl &url, const QString &helpNamespace)
{
    // Host names are compared without case, as QUrl keeps them in lower case.
    return url.scheme() == u"qthelp" && !helpNamespace.isEmpty()
        && url.host().compare(helpNamespace, Qt::CaseInsensitive) == 0;
}

bool opensOutside(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

} // namespace huemark::HelpCache
