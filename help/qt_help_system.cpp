#include "help/qt_help_system.h"

#include "help/help_cache.h"
#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "help/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngine>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace huemark {

namespace {

// Building a collection of Huemark's help takes a fraction of a second;
// a copy that waits longer than this for another's build uses a temporary
// collection instead.
constexpr int LockPatienceMs = 10000;
// A lock whose owner cannot be asked (it names another machine, or nobody)
// is debris once it is this old.
constexpr int StaleLockMs = 30000;

QString cacheFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/help");
}

bool isUsableFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// A plain file, not a link: the engine writes to what it opens, and what a
// link in the cache leads to may be anyone's.
bool isPlainFile(const QString &path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISREG(entry.st_mode);
}

bool isPlainFolderOrMissing(const QString &path)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return errno == ENOENT;
    return S_ISDIR(entry.st_mode);
}

QString lockProblem(const QLockFile &lock)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another copy of Huemark is building it");
    case QLockFile::PermissionError:
        return QStringLiteral("permission denied");
    default:
        return QStringLiteral("its lock cannot be made");
    }
}

std::unique_ptr<QHelpEngine> makeEngine(const QString &collection)
{
    auto engine = std::make_unique<QHelpEngine>(collection);
    engine->setReadOnly(false);
    // The search engine must exist before the set-up finishes to index the
    // file in the background.
    engine->searchEngine();
    return engine;
}

// Whether a collection that has been set up is one of exactly this help
// file, and can name its pages. (One that lost its tables can still open.)
bool serves(QHelpEngineCore &engine, const QString &helpNamespace, const QString &helpFile)
{
    return engine.registeredDocumentations() == QStringList{helpNamespace}
        && engine.documentationFileName(helpNamespace) == helpFile
        && !engine.files(helpNamespace, QString()).isEmpty();
}

// Builds left behind by a copy that died while it held the lock.
void removeLeftoverBuilds(const QString &folder, const QString &collectionName)
{
    const QString stem = collectionName.left(collectionName.size() - 4);
    const QStringList leftovers =
        QDir(folder).entryList({stem + QStringLiteral(".build-*.qhc")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftovers)
        HelpCache::removeEntry(folder, name);
}

QString buildName(const QString &collectionName)
{
    static int serial = 0;
    return collectionName.left(collectionName.size() - 4) + QStringLiteral(".build-%1-%2.qhc")
                                                                .arg(QCoreApplication::applicationPid())
                                                                .arg(++serial);
}

} // namespace

QtHelpSystem::QtHelpSystem() = default;

QtHelpSystem::~QtHelpSystem()
{
    delete m_viewer;
}

HelpViewer *QtHelpSystem::viewer() const
{
    return m_viewer;
}

QString QtHelpSystem::collectionFile(const QString &helpNamespace)
{
    return collectionFolder() + u'/' + HelpCache::collectionName(helpNamespace);
}

QString QtHelpSystem::collectionFolder()
{
    const QString cache = cacheFolder();
    if (!m_cacheFailed && isUsableFolder(cache))
        return cache;
    if (!m_cacheFailed) {
        qCWarning(lcHelp, "the cache folder %s cannot be written; the help keeps its index in a temporary folder",
                  qUtf8Printable(cache));
        m_cacheFailed = true;
    }
    return temporaryFolder();
}

QString QtHelpSystem::temporaryFolder()
{
    if (!m_temporary)
        m_temporary = std::make_unique<QTemporaryDir>();
    return m_temporary->isValid() ? m_temporary->path() : QString();
}

void QtHelpSystem::removeTemporaryFolder()
{
    m_temporary.reset();
}

bool QtHelpSystem::showContents(QObject *owner, const QString &helpFile)
{
    HelpViewer *viewer = viewerFor(owner, helpFile);
    return viewer && viewer->showPage(HelpTopic::ContentsPageId.toString());
}

bool QtHelpSystem::showIndex(QObject *owner, const QString &helpFile, const QString &keyword)
{
    HelpViewer *viewer = viewerFor(owner, helpFile);
    return viewer && viewer->showIndex(keyword);
}

bool QtHelpSystem::showTopic(QObject *owner, const QString &helpFile, int topic)
{
    HelpViewer *viewer = viewerFor(owner, helpFile);
    return viewer && viewer->showPage(HelpTopic::pageId(topic));
}

bool QtHelpSystem::showHelpOnHelp(QObject *owner, const QString &helpFile)
{
    HelpViewer *viewer = viewerFor(owner, helpFile);
    return viewer && viewer->showPage(HelpTopic::HelpOnHelpPageId.toString());
}

bool QtHelpSystem::close()
{
    delete m_viewer;
    return true;
}

HelpViewer *QtHelpSystem::viewerFor(QObject *owner, const QString &helpFile)
{
    const QFileInfo file(helpFile);
    if (!file.isFile() || !file.isReadable()) {
        qCWarning(lcHelp, "the help file %s is missing or cannot be read", qUtf8Printable(helpFile));
        return nullptr;
    }
    if (m_viewer && m_viewer->helpFile() == helpFile && m_modified == file.lastModified() && m_size == file.size())
        return m_viewer;

    const QString helpNamespace = QHelpEngineCore::namespaceName(helpFile);
    if (helpNamespace.isEmpty()) {
        qCWarning(lcHelp, "%s is not a help file", qUtf8Printable(helpFile));
        return nullptr;
    }
    std::unique_ptr<QHelpEngine> engine = openCollection(file.absoluteFilePath(), helpNamespace);
    if (!engine)
        return nullptr;

    // A new file (the other language, or this one replaced) opens in a new
    // window where the old one was.
    auto *widget = qobject_cast<QWidget *>(owner);
    auto *viewer = new HelpViewer(std::move(engine), helpFile, widget);
    if (m_viewer) {
        viewer->setGeometry(m_viewer->geometry());
        delete m_viewer;
    }
    m_viewer = viewer;
    m_modified = file.lastModified();
    m_size = file.size();
    return viewer;
}

std::unique_ptr<QHelpEngine> QtHelpSystem::openCollection(const QString &helpFile, const QString &helpNamespace)
{
    std::unique_ptr<QHelpEngine> engine;
    const QString folder = collectionFolder();
    const Outcome outcome = openIn(folder, helpFile, helpNamespace, engine);
    if (outcome != Outcome::CacheFault || m_cacheFailed)
        return engine;
    // The help file is good, the cache is not: as when it cannot be written.
    qCWarning(lcHelp, "the help keeps its index in a temporary folder for the rest of this run");
    m_cacheFailed = true;
    const QString temporary = temporaryFolder();
    if (temporary.isEmpty() || openIn(temporary, helpFile, helpNamespace, engine) != Outcome::Opened)
        return nullptr;
    return engine;
}

QtHelpSystem::Outcome QtHelpSystem::openIn(const QString &folder, const QString &helpFile, const QString &helpNamespace,
                                           std::unique_ptr<QHelpEngine> &engine)
{
    if (folder.isEmpty())
        return Outcome::CacheFault;
    const QString name = HelpCache::collectionName(helpNamespace);
    const QString collection = folder + u'/' + name;
    const QString indexFolder = HelpCache::indexFolderName(name);

    // Copies of the program share the cache: one at a time looks at a
    // collection, and builds it when it must.
    QLockFile lock(collection + QStringLiteral(".lock"));
    lock.setStaleLockTime(StaleLockMs);
    if (!lock.tryLock(LockPatienceMs)) {
        qCWarning(lcHelp, "cannot use the help collection %s (%s)", qUtf8Printable(collection),
                  qUtf8Printable(lockProblem(lock)));
        return Outcome::CacheFault;
    }
    removeLeftoverBuilds(folder, name);
    // The engine writes its index there: a link would lead it elsewhere.
    if (!isPlainFolderOrMissing(folder + u'/' + indexFolder))
        HelpCache::removeEntry(folder, indexFolder);

    if (isPlainFile(collection)) {
        auto existing = makeEngine(collection);
        if (existing->setupData() && serves(*existing, helpNamespace, helpFile)) {
            engine = std::move(existing);
            return Outcome::Opened;
        }
        // Only what the engine learnt from the help file: built again from it.
        qCWarning(lcHelp, "rebuilding the help collection %s", qUtf8Printable(collection));
    }

    // Built under a name of this copy's own and put in place whole, so that
    // no copy ever opens a collection that is half built.
    const QString building = buildName(name);
    const QString buildPath = folder + u'/' + building;
    Outcome built = Outcome::Opened;
    QString problem;
    {
        QHelpEngineCore builder(buildPath);
        builder.setReadOnly(false);
        if (!builder.setupData() || !builder.registerDocumentation(helpFile)) {
            built = Outcome::CacheFault;
            problem = builder.error();
        } else if (builder.files(helpNamespace, QString()).isEmpty()) {
            built = Outcome::FileFault;
        }
    }
    if (built != Outcome::Opened) {
        HelpCache::removeEntry(folder, building);
        if (built == Outcome::FileFault)
            qCWarning(lcHelp, "%s lists no pages", qUtf8Printable(helpFile));
        else
            qCWarning(lcHelp, "cannot build the help collection %s (%s)", qUtf8Printable(collection),
                      qUtf8Printable(problem));
        return built;
    }
    // The old index belongs to the old collection.
    HelpCache::removeEntry(folder, indexFolder);
    if (std::rename(QFile::encodeName(buildPath).constData(), QFile::encodeName(collection).constData()) != 0) {
        qCWarning(lcHelp, "cannot put the help collection %s in place (%s)", qUtf8Printable(collection),
                  std::strerror(errno));
        HelpCache::removeEntry(folder, building);
        return Outcome::CacheFault;
    }
    auto fresh = makeEngine(collection);
    if (!fresh->setupData() || !serves(*fresh, helpNamespace, helpFile)) {
        qCWarning(lcHelp, "the help collection %s cannot be opened (%s)", qUtf8Printable(collection),
                  qUtf8Printable(fresh->error()));
        return Outcome::CacheFault;
    }
    engine = std::move(fresh);
    return Outcome::Opened;
}

} // namespace huemark
