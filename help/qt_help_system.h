#pragma once

#include "help/help_module.h"

#include <QDateTime>
#include <QPointer>

#include <memory>

class QHelpEngine;
class QTemporaryDir;

namespace huemark {

class HelpViewer;

// The help call on Qt Help: a help file is a compiled Qt Help file, shown
// in the program's own help window. The engine keeps what it learns of a
// file in a collection file of its own, which lives in the user's cache
// folder and is built again whenever it is found damaged. Copies of the
// program share that folder: a collection is built under a private name and
// put in place whole, under a lock, so that no copy ever sees another's
// half-built one. When the cache folder cannot serve (it cannot be written,
// the disk is full, something else is in the collection's place), the
// collection lives in a temporary folder for the rest of the run.
class QtHelpSystem final : public HelpModuleSystem
{
public:
    QtHelpSystem();
    ~QtHelpSystem() override;

    bool showContents(QObject *owner, const QString &helpFile) override;
    bool showIndex(QObject *owner, const QString &helpFile, const QString &keyword) override;
    bool showTopic(QObject *owner, const QString &helpFile, int topic) override;
    bool showHelpOnHelp(QObject *owner, const QString &helpFile) override;
    bool close() override;

    // The open help window, if any.
    HelpViewer *viewer() const;
    // Where the collection file of a help file's namespace lives.
    QString collectionFile(const QString &helpNamespace);
    // A collection needed afterwards makes a new one.
    void removeTemporaryFolder() override;

private:
    enum class Outcome { Opened, FileFault, CacheFault };

    HelpViewer *viewerFor(QObject *owner, const QString &helpFile);
    std::unique_ptr<QHelpEngine> openCollection(const QString &helpFile, const QString &helpNamespace);
    Outcome openIn(const QString &folder, const QString &helpFile, const QString &helpNamespace,
                   std::unique_ptr<QHelpEngine> &engine);
    QString collectionFolder();
    QString temporaryFolder();

    QPointer<HelpViewer> m_viewer;
    // What the open window's help file looked like when it was opened: a
    // file replaced since is opened again.
    QDateTime m_modified;
    qint64 m_size = -1;
    std::unique_ptr<QTemporaryDir> m_temporary;
    // The cache folder failed once this run; the temporary one serves.
    bool m_cacheFailed = false;
};

} // namespace huemark
