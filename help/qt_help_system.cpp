#include "help/qt_help_system.h"

#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "help/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngine>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace huemark {

namespace {

QString cacheFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/help");
}

// The engine's full-text index lies beside its collection file.
void removeCollection(const QString &collection)
{
    QFile::remove(collection);
    const QFileInfo info(collection);
    QDir(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName()).removeRecursively();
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
    return collectionFolder() + u'/' + helpNamespace + QStringLiteral(".qhc");
}

QString QtHelpSystem::collectionFolder()
{
    const QString cache = cacheFolder();
    if (!cache.isEmpty() && QDir().mkpath(cache) && QFileInfo(cache).isWritable())
        return cache;
    if (!m_temporary) {
        qCWarning(lcHelp, "the cache folder %s cannot be written; the help keeps its index in a temporary folder",
                  qUtf8Printable(cache));
        m_temporary = std::make_unique<QTemporaryDir>();
    }
    return m_temporary->path();
}

int QtHelpSystem::call(QObject *owner, const QString &helpFile, HelpCommand command, const QVariant &data)
{
    if (command == HelpCommand::Quit) {
        delete m_viewer;
        return 1;
    }
    HelpViewer *viewer = viewerFor(owner, helpFile);
    if (!viewer)
        return 0;
    switch (command) {
    case HelpCommand::Finder:
        return viewer->showPage(HelpTopic::ContentsPageId.toString()) ? 1 : 0;
    case HelpCommand::PartialKey:
        return viewer->showIndex(QString::fromLatin1(data.toByteArray())) ? 1 : 0;
    case HelpCommand::HelpOnHelp:
        return viewer->showPage(HelpTopic::HelpOnHelpPageId.toString()) ? 1 : 0;
    case HelpCommand::Context:
        return viewer->showPage(HelpTopic::pageId(data.toInt())) ? 1 : 0;
    case HelpCommand::Quit:
        break;
    }
    return 0;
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
    std::unique_ptr<QHelpEngine> engine = openOrRebuild(helpFile, collectionFile(helpNamespace));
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

std::unique_ptr<QHelpEngine> QtHelpSystem::openOrRebuild(const QString &helpFile, const QString &collection)
{
    if (auto engine = openEngine(helpFile, collection))
        return engine;
    if (!QFile::exists(collection))
        return nullptr;
    // The collection is only what the engine learnt from the help file:
    // when it cannot be used, it is built again from the file.
    qCWarning(lcHelp, "rebuilding the damaged help collection %s", qUtf8Printable(collection));
    removeCollection(collection);
    return openEngine(helpFile, collection);
}

std::unique_ptr<QHelpEngine> QtHelpSystem::openEngine(const QString &helpFile, const QString &collection)
{
    auto engine = std::make_unique<QHelpEngine>(collection);
    engine->setReadOnly(false);
    // The search engine must exist before the set-up finishes to index the
    // file in the background.
    engine->searchEngine();
    if (!engine->setupData()) {
        qCWarning(lcHelp, "%s", qUtf8Printable(engine->error()));
        return nullptr;
    }

    const QString helpNamespace = QHelpEngineCore::namespaceName(helpFile);
    const QString absolute = QFileInfo(helpFile).absoluteFilePath();
    const QStringList registered = engine->registeredDocumentations();
    if (registered != QStringList{helpNamespace} || engine->documentationFileName(helpNamespace) != absolute) {
        for (const QString &old : registered)
            engine->unregisterDocumentation(old);
        if (!engine->registerDocumentation(absolute)) {
            qCWarning(lcHelp, "%s", qUtf8Printable(engine->error()));
            return nullptr;
        }
        if (!engine->setupData())
            return nullptr;
    }
    // A collection that lost its tables can still open and register: it
    // must also be able to name the pages.
    if (engine->files(helpNamespace, QString()).isEmpty()) {
        qCWarning(lcHelp, "the help collection %s lists no pages", qUtf8Printable(collection));
        return nullptr;
    }
    return engine;
}

} // namespace huemark
