#pragma once

#include "help/help.h"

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
// folder (or, when that cannot be written, in a temporary folder) and is
// built again whenever it is found damaged.
class QtHelpSystem final : public HelpSystem
{
public:
    QtHelpSystem();
    ~QtHelpSystem() override;

    int call(QObject *owner, const QString &helpFile, HelpCommand command, const QVariant &data) override;

    // The open help window, if any.
    HelpViewer *viewer() const;
    // Where the collection file of a help file's namespace lives.
    QString collectionFile(const QString &helpNamespace);

private:
    HelpViewer *viewerFor(QObject *owner, const QString &helpFile);
    std::unique_ptr<QHelpEngine> openEngine(const QString &helpFile, const QString &collection);
    std::unique_ptr<QHelpEngine> openOrRebuild(const QString &helpFile, const QString &collection);
    QString collectionFolder();

    QPointer<HelpViewer> m_viewer;
    // What the open window's help file looked like when it was opened: a
    // file replaced since is opened again.
    QDateTime m_modified;
    qint64 m_size = -1;
    std::unique_ptr<QTemporaryDir> m_temporary;
};

} // namespace huemark
