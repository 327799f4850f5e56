// The help's cache folder and pages against help files and caches that are
// hostile, broken or shared: the real help system, with help files made
// from the tests' own by changing what a hand could change in them.

#include "help/help_viewer.h"
#include "help/qt_help_system.h"
#include "support/qt_printers.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace huemark {
namespace {

// Runs the real QtHelpSystem on help files placed in a temporary home, and checks what it touches
// on disk, which collection it uses and whether help opens. makeHelpFile rewrites the database
// inside a copy of the test help; HelpCacheTest moves the cache under its temporary root and lays
// marker files around it. The namespace tests compare listings of that root from before and after,
// while SharedCacheTest lets worker processes meet on one cache. The cache path must be worked out
// after XDG_CACHE_HOME is changed, or it would name the real user's folder.
const QString TestHelp = QStringLiteral(HUEMARK_TEST_HELP_DIR) + QStringLiteral("/HUEMARKEN.HLP");
const QString OwnNamespace = QStringLiteral("org.huemark.help.en");

// The tests' English help under another namespace, with or without its pages.
bool makeHelpFile(const QString &path, const QString &helpNamespace, bool withPages)
{
    // QFile::copy refuses to overwrite, so a file from an earlier round has to go first. The copy
    // takes over the permissions of its source, and a read-only one would make the UPDATE fail;
    // hence the owner's write permission.
    QFile::remove(path);
    if (!QFile::copy(TestHelp, path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    bool done = false;
    {
        // The inner block ends the lives of db and query before removeDatabase runs, since Qt
        // wants no object left that still uses the connection. Its own name leaves the default
        // connection alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("huemark-test-help"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // Without a WHERE the new name goes into every row. Binding it lets dots, slashes or
            // 3000 characters arrive in the table unchanged.
            query.prepare(QStringLiteral("UPDATE NamespaceTable SET Name = ?"));
            query.addBindValue(helpNamespace);
            // With pages the second query is skipped by the short circuit; without them it must
            // succeed as well. The file still names its namespace then, but lists no page.
            done = query.exec() && (withPages || query.exec(QStringLiteral("DELETE FROM FileNameTable")));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("huemark-test-help"));
    return done;
}

// A user's home with the cache folder inside it, and things of the user's
// own all around the cache.
class HelpCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        m_cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("home/.cache"))));
        // The location is asked for only now that the variable points into root. The assertion
        // below stops the test where the platform ignores XDG_CACHE_HOME, before anything is
        // written to a real cache.
        cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
        ASSERT_TRUE(cache.startsWith(root.path()));
        // The markers lie where a climbing namespace would land. From
        // home/.cache/widget_tests/help, "../../../victim" leads to home, so its collection would
        // be home/victim.qhc and the hidden folder Qt keeps beside a collection home/.victim;
        // "../../x" leads to home/.cache in the same way.
        for (const char *file : {"home/.config/Huemark/Huemark.conf", "home/.ssh/id", "home/.victim/keep",
                                 "home/victim.qhc", "home/.cache/.x/keep", "home/.cache/x.qhc", "home/.cache/widget_tests/keep"})
            ASSERT_TRUE(put(QString::fromLatin1(file)));
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("program"))));
    }

    // A variable that was unset comes back empty, which QStandardPaths treats the same way.
    void TearDown() override { qputenv("XDG_CACHE_HOME", m_cacheBefore); }

    // Takes a path relative to root, creates its folders and replaces what the file held. A failed
    // mkpath needs no check of its own, because the open then fails and false is returned.
    bool put(const QString &relative)
    {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("the user's own") > 0;
    }

    // Everything below the root but the cache's help folder, files with
    // their sizes (a folder's size is the file system's own business).
    QStringList outsideTheCache() const
    {
        QStringList found;
        // Hidden is needed because most of the markers lie in dot folders, and System brings in
        // broken links and special files.
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The slash matters: a sibling whose name merely begins like the cache folder, such as
            // "help2", still counts as outside.
            if (path == cache || path.startsWith(cache + u'/'))
                continue;
            const QFileInfo info = it.fileInfo();
            // A link to a folder is not written down as a folder, so a folder swapped for a link
            // changes the list.
            found << QDir(root.path()).relativeFilePath(path) + u' '
                         + (info.isDir() && !info.isSymLink() ? QStringLiteral("folder") : QString::number(info.size()));
        }
        // QDirIterator promises no order, so only sorted lists can be compared.
        found.sort();
        return found;
    }

    QString helpFile() const { return root.filePath(QStringLiteral("program/HUEMARKEN.HLP")); }

    // Declared before system and therefore destroyed after it: the help system goes while its
    // files still exist.
    QTemporaryDir root;
    QString cache;
    // Constructed before SetUp changes the environment, so the help system must not settle on a
    // cache location in its constructor.
    QtHelpSystem system;

private:
    QByteArray m_cacheBefore;
};

struct HostileCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    QString helpNamespace;
};

class HostileNamespaceTest : public HelpCacheTest, public ::testing::WithParamInterface<HostileCase>
{
};

// The answer of showContents is ignored on purpose: the help may refuse such a namespace or cope
// with it, as long as the listing stays the same.
TEST_P(HostileNamespaceTest, TouchesNothingOutsideTheCache)
{
    for (const bool withPages : {false, true}) {
        const QStringList before = outsideTheCache();
        ASSERT_TRUE(makeHelpFile(helpFile(), GetParam().helpNamespace, withPages));
        // Twice: the second finds what the first left in the cache.
        for (int time = 0; time < 2; ++time)
            system.showContents(nullptr, helpFile());
        system.close();
        // The help file lies in program, outside the cache, and was not there when the first
        // listing was taken. Left behind, it would itself count as a change.
        QFile::remove(helpFile());
        EXPECT_EQ(outsideTheCache(), before) << (withPages ? "with pages" : "without pages");
    }
}

// The names climb by one, two or three folders, stay in place, go below or start at the root of
// the file system. The 3000 letters exceed the 255 bytes that common file systems allow for one
// name.
INSTANTIATE_TEST_SUITE_P(Namespaces, HostileNamespaceTest,
                         ::testing::Values(HostileCase{"UpToTheHome", QStringLiteral("../../../victim")},
                                           HostileCase{"UpToTheCache", QStringLiteral("../../x")},
                                           HostileCase{"UpToTheConfig", QStringLiteral("../../../.config")},
                                           HostileCase{"UpOne", QStringLiteral("..")},
                                           HostileCase{"Itself", QStringLiteral(".")},
                                           HostileCase{"AFolderBelow", QStringLiteral("a/b")},
                                           HostileCase{"Absolute", QStringLiteral("/tmp/../etc/x")},
                                           HostileCase{"VeryLong", QString(3000, u'v')}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpCacheTest, AHelpFileWithoutPagesFailsAndRemovesNothing)
{
    ASSERT_TRUE(makeHelpFile(helpFile(), QStringLiteral("../../../victim"), false));
    EXPECT_FALSE(system.showContents(nullptr, helpFile()));
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("home/.victim/keep"))));
}

TEST_F(HelpCacheTest, AFolderInTheCollectionsPlaceLeavesItAloneAndUsesATemporaryCollection)
{
    // Asked before any help is shown, this is the place in the cache where the collection would
    // go. A folder there can be neither opened nor replaced as a database file.
    const QString inTheWay = system.collectionFile(OwnNamespace);
    ASSERT_TRUE(inTheWay.startsWith(cache + u'/')) << inTheWay.toStdString();
    ASSERT_TRUE(QDir().mkpath(inTheWay));
    ASSERT_TRUE(put(QDir(root.path()).relativeFilePath(inTheWay + QStringLiteral("/mine"))));
    ASSERT_TRUE(QFile::copy(TestHelp, helpFile()));

    EXPECT_TRUE(system.showContents(nullptr, helpFile()));
    ASSERT_NE(system.viewer(), nullptr);
    EXPECT_EQ(system.viewer()->page().fileName(), u"index.html");
    EXPECT_TRUE(QFile::exists(inTheWay + QStringLiteral("/mine")));
    // The same question as at the start, with another answer: once the fallback is in use,
    // collectionFile names the temporary collection.
    const QString used = system.collectionFile(OwnNamespace);
    EXPECT_FALSE(used.startsWith(cache)) << used.toStdString();
    EXPECT_TRUE(QFileInfo(used).isFile()) << used.toStdString();
}

TEST_F(HelpCacheTest, TheTemporaryFolderGoesWhenAskedAndAnotherServesAfterwards)
{
    // A file where the cache's help folder would be: no cache at all.
    QDir().mkpath(QFileInfo(cache).path());
    ASSERT_TRUE(put(QDir(root.path()).relativeFilePath(cache)));
    ASSERT_TRUE(QFile::copy(TestHelp, helpFile()));
    ASSERT_TRUE(system.showContents(nullptr, helpFile()));
    // The temporary folder is known only through the collection in it, so its path has to be taken
    // before the folder is removed.
    const QString temporary = QFileInfo(system.collectionFile(OwnNamespace)).path();
    ASSERT_TRUE(QFileInfo(temporary).isDir());

    system.close();
    system.removeTemporaryFolder();
    EXPECT_FALSE(QFileInfo::exists(temporary));
    // The same object must make itself a new folder, not hold on to the path of the removed one.
    EXPECT_TRUE(system.showContents(nullptr, helpFile()));
}

TEST_F(HelpCacheTest, APageLoadsOnlyWhatTheHelpFileHolds)
{
    ASSERT_TRUE(QFile::copy(TestHelp, helpFile()));
    // The file exists and has content, so an empty answer for it below means that loading was
    // refused, not that nothing was found.
    ASSERT_TRUE(put(QStringLiteral("secret")));
    ASSERT_TRUE(system.showContents(nullptr, helpFile()));
    auto *page = system.viewer()->findChild<QTextBrowser *>(QStringLiteral("helpPage"));
    ASSERT_NE(page, nullptr);
    QTextDocument *document = page->document();

    // As an <img> or a style sheet of a page would ask.
    const QUrl own(QStringLiteral("qthelp://org.huemark.help.en/huemark/style.css"));
    // Shows first that the document can load at all; otherwise a page that loads nothing would
    // pass the loop below.
    EXPECT_FALSE(document->resource(QTextDocument::StyleSheetResource, own).toByteArray().isEmpty());
    for (const QUrl &elsewhere : {QUrl::fromLocalFile(root.filePath(QStringLiteral("secret"))),
                                  QUrl(QStringLiteral("qthelp://org.qt-project.other/doc/style.css")),
                                  QUrl(QStringLiteral("http://127.0.0.1:9/picture.png"))}) {
        for (const int type : {int(QTextDocument::ImageResource), int(QTextDocument::StyleSheetResource)})
            EXPECT_TRUE(document->resource(type, elsewhere).toByteArray().isEmpty()) << elsewhere.toString().toStdString();
    }
    // Relative to the page, as its own pictures are named.
    EXPECT_FALSE(document->resource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("style.css"))).toByteArray().isEmpty());
}

// Copies of the program opening help for the first time at the same moment
// on one cache: each must get its help, every time.
class SharedCacheTest : public HelpCacheTest
{
protected:
    // The number of copies that could not open the help. They go one
    // after the other, stagger milliseconds apart: the moment one copy
    // meets another's work varies with it.
    int openAtOnce(int copies, int stagger)
    {
        // A QProcess can be neither copied nor moved, hence the pointers. One still running when
        // the vector goes is killed by its destructor.
        std::vector<std::unique_ptr<QProcess>> workers;
        // The environment given to a process replaces the inherited one as a whole, so it starts
        // as a copy of this one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("home/.cache")));
        for (int i = 0; i < copies; ++i) {
            auto worker = std::make_unique<QProcess>();
            worker->setProcessEnvironment(environment);
            // Errors go straight to the test's own output, which leaves standard output to the
            // "ready" line alone.
            worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            worker->start(QStringLiteral(HELP_CACHE_WORKER), {helpFile()});
            workers.push_back(std::move(worker));
        }
        // Each has started its application; then all go at once.
        for (auto &worker : workers) {
            // A read may bring only part of the line, so this waits until a whole one is there or
            // ten seconds pass with nothing new. After that readLine gives no "ready" and the
            // check fails.
            while (!worker->canReadLine() && worker->waitForReadyRead(10000)) {
            }
            EXPECT_EQ(worker->readLine(), QByteArray("ready\n"));
        }
        for (auto &worker : workers) {
            worker->write("go\n");
            // No event loop runs here, so without this wait "go" could stay in QProcess's buffer
            // and the stagger would mean nothing.
            worker->waitForBytesWritten();
            QThread::msleep(stagger);
        }
        int failed = 0;
        for (auto &worker : workers) {
            // Counts a copy once, whether it hangs for a minute, crashes or exits with a code
            // other than 0.
            if (!worker->waitForFinished(60000) || worker->exitStatus() != QProcess::NormalExit || worker->exitCode() != 0)
                ++failed;
        }
        return failed;
    }
};

TEST_F(SharedCacheTest, CopiesOpeningHelpTogetherOnAnEmptyCacheAllGetIt)
{
    ASSERT_TRUE(QFile::copy(TestHelp, helpFile()));
    // The workers' cache folder bears their own program name, so the fixture's cache member is not
    // the one they share.
    const QString shared = root.filePath(QStringLiteral("home/.cache/help_cache_worker"));
    for (int round = 0; round < 16; ++round) {
        QDir(shared).removeRecursively();
        // The stagger runs through 0, 7, 14 up to 49 ms and then starts over: round 3 gives 21 ms,
        // and so does round 11.
        EXPECT_EQ(openAtOnce(3, round % 8 * 7), 0) << "round " << round;
    }
}

TEST_F(SharedCacheTest, CopiesFindingADamagedCollectionTogetherAllGetTheirHelp)
{
    ASSERT_TRUE(QFile::copy(TestHelp, helpFile()));
    const QString collection = root.filePath(QStringLiteral("home/.cache/help_cache_worker/help/")) + OwnNamespace
                             + QStringLiteral(".qhc");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(collection).path()));
    for (int round = 0; round < 16; ++round) {
        // Written anew in each round, since the copies of the round before may have put a good
        // collection in its place. The 17 bytes repeated 300 times make 5100 bytes without
        // SQLite's header, and close gets them to the file before any worker starts.
        QFile damaged(collection);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray("no database here\n").repeated(300));
        damaged.close();
        EXPECT_EQ(openAtOnce(3, round % 8 * 7), 0) << "round " << round;
    }
}

} // namespace
} // namespace huemark
