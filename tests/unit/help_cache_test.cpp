// The names the help gives its files in the cache folder, what it removes
// there, and what a help page may load or open: a help file's namespace and
// its pages are outside input.

#include "help/help_cache.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace huemark {
namespace {

// One namespace as a help file might declare it. keptAsItIs says whether the collection name is
// just the namespace with ".qhc" added, or has to differ from that.
struct NamespaceCase
{
    const char *name;
    QString helpNamespace;
    bool keptAsItIs;
};

class CollectionNameTest : public ::testing::TestWithParam<NamespaceCase>
{
};

// The name must stay one entry directly inside the cache folder, and so
// must the index folder the engine makes beside it.
TEST_P(CollectionNameTest, NamesAPlainFileInsideTheCacheFolder)
{
    const QString name = HelpCache::collectionName(GetParam().helpNamespace);
    EXPECT_TRUE(HelpCache::isPlainName(name)) << name.toStdString();
    EXPECT_TRUE(name.endsWith(u".qhc")) << name.toStdString();
    EXPECT_FALSE(name.startsWith(u'.')) << "a hidden name could be the index folder of another";
    EXPECT_LE(name.size(), 120) << "file systems take 255 bytes a name";

    const QString index = HelpCache::indexFolderName(name);
    EXPECT_TRUE(HelpCache::isPlainName(index)) << index.toStdString();
    // cleanPath resolves "." and ".." and drops doubled slashes, so a path that comes back
    // unchanged contains none of them and the name stays directly under /cache.
    EXPECT_EQ(QDir::cleanPath(QStringLiteral("/cache/") + name), QStringLiteral("/cache/") + name);
    EXPECT_EQ(QDir::cleanPath(QStringLiteral("/cache/") + index), QStringLiteral("/cache/") + index);

    if (GetParam().keptAsItIs)
        EXPECT_EQ(name, GetParam().helpNamespace + QStringLiteral(".qhc"));
    else
        EXPECT_NE(name, GetParam().helpNamespace + QStringLiteral(".qhc"));
}

// The 100 characters of LongestPlain are kept and give a name of 104 with the suffix, within the
// limit of 120, while 5000 characters must be shortened. WithANul is joined from pieces because a
// QString can hold a zero in its middle, with the "/../b" behind it still part of the text.
INSTANTIATE_TEST_SUITE_P(
    Namespaces, CollectionNameTest,
    ::testing::Values(NamespaceCase{"OwnHelp", QStringLiteral("org.huemark.help.en"), true},
                      NamespaceCase{"UpTwice", QStringLiteral("../../x"), false},
                      NamespaceCase{"UpToTheConfig", QStringLiteral("../../../config"), false},
                      NamespaceCase{"WithAFolder", QStringLiteral("a/b"), false},
                      NamespaceCase{"Parent", QStringLiteral(".."), false},
                      NamespaceCase{"Current", QStringLiteral("."), false},
                      NamespaceCase{"Empty", QString(), false},
                      NamespaceCase{"Hidden", QStringLiteral(".ssh"), false},
                      NamespaceCase{"Absolute", QStringLiteral("/etc/passwd"), false},
                      NamespaceCase{"BackslashesAndSpaces", QStringLiteral("a\\b c"), false},
                      NamespaceCase{"WithANul", QStringLiteral("a") + QChar(0) + QStringLiteral("/../b"), false},
                      NamespaceCase{"VeryLong", QString(5000, u'n'), false},
                      NamespaceCase{"LongestPlain", QString(100, u'n'), true}),
    [](const auto &info) { return std::string(info.param.name); });

// Replacing or cutting characters must not make two namespaces share a collection. The long pair
// differs only in length, 5000 against 5001, so cutting alone would give both the same name. The
// last check asks for the same name each time, without which a collection could not be found
// again.
TEST(CollectionNameTest, TellsNamespacesApart)
{
    EXPECT_NE(HelpCache::collectionName(QStringLiteral("../a")), HelpCache::collectionName(QStringLiteral("../b")));
    EXPECT_NE(HelpCache::collectionName(QString(5000, u'n')), HelpCache::collectionName(QString(5001, u'n')));
    EXPECT_EQ(HelpCache::collectionName(QStringLiteral("a/b")), HelpCache::collectionName(QStringLiteral("a/b")));
}

// Lays out cache/help, the folder that entries are removed from, and a victim folder beside cache
// that has to survive. From cache/help the victim is reached by "../../victim".
class RemoveEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no removal is tried on a
        // half-built layout.
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("cache/help")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("victim/inside")));
        write(QStringLiteral("victim/inside/keep.txt"));
    }

    // ASSERT_TRUE needs a function that returns void, and when it fails it leaves only this
    // helper: the calling test goes on with its failure recorded.
    void write(const QString &relative)
    {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }

    bool victimIntact() const { return QFile::exists(root.filePath(QStringLiteral("victim/inside/keep.txt"))); }
    QString cache() const { return root.filePath(QStringLiteral("cache/help")); }

    QTemporaryDir root;
};

TEST_F(RemoveEntryTest, RemovesAFileOrAFolderInsideTheFolder)
{
    write(QStringLiteral("cache/help/a.qhc"));
    // The folder has contents of its own, so removing ".a" has to work through the whole tree.
    ASSERT_TRUE(QDir(cache()).mkpath(QStringLiteral(".a/fts")));
    write(QStringLiteral("cache/help/.a/fts/index"));

    EXPECT_TRUE(HelpCache::removeEntry(cache(), QStringLiteral("a.qhc")));
    EXPECT_TRUE(HelpCache::removeEntry(cache(), QStringLiteral(".a")));
    // An entry that is already absent counts as removed, so a caller need not check for it first.
    EXPECT_TRUE(HelpCache::removeEntry(cache(), QStringLiteral("never-there")));
    // Hidden is needed to notice a leftover ".a", and NoDotAndDotDot because the folder's own two
    // entries would otherwise keep it from ever being empty.
    EXPECT_TRUE(QDir(cache()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(RemoveEntryTest, NeverReachesOutsideTheFolder)
{
    // Covers climbing out, the parent, the folder itself, an empty name, a nested path and an
    // absolute path. Each has to be refused with false, not merely do no harm.
    for (const QString &name : {QStringLiteral("../../victim"), QStringLiteral(".."), QStringLiteral("."), QString(),
                                QStringLiteral("../victim/inside"), root.filePath(QStringLiteral("victim"))}) {
        EXPECT_FALSE(HelpCache::removeEntry(cache(), name)) << name.toStdString();
        EXPECT_TRUE(victimIntact()) << name.toStdString();
    }
    // The names "." and ".." lead to the cache folder and its parent, so the folder's own survival
    // is checked besides the victim's.
    EXPECT_TRUE(QFileInfo(cache()).isDir());
}

// Tries a link in two places: as the entry itself, and inside a folder that is removed with its
// contents. Following either would delete the victim's file.
TEST_F(RemoveEntryTest, RemovesALinkAsALinkWhereverItLeads)
{
    const QByteArray victim = QFile::encodeName(root.filePath(QStringLiteral("victim")));
    // symlink is a POSIX call that wants bytes in the file system's encoding, hence encodeName for
    // both paths.
    ASSERT_EQ(::symlink(victim.constData(), QFile::encodeName(cache() + QStringLiteral("/.a")).constData()), 0);
    ASSERT_TRUE(QDir(cache()).mkdir(QStringLiteral(".b")));
    ASSERT_EQ(::symlink(victim.constData(), QFile::encodeName(cache() + QStringLiteral("/.b/link")).constData()), 0);

    EXPECT_TRUE(HelpCache::removeEntry(cache(), QStringLiteral(".a")));
    EXPECT_TRUE(HelpCache::removeEntry(cache(), QStringLiteral(".b")));
    EXPECT_TRUE(victimIntact());
    // QFileInfo::exists follows links and is false for a link whose target is gone. It proves the
    // link's removal only because the victim was found intact just before.
    EXPECT_FALSE(QFileInfo::exists(cache() + QStringLiteral("/.a")));
    EXPECT_FALSE(QFileInfo::exists(cache() + QStringLiteral("/.b")));
}

// What one address may do: loads is for showing it inside the help, opensOutside for handing it to
// another program. No row allows both, and several allow neither.
struct UrlCase
{
    const char *name;
    const char *url;
    bool loads;
    bool opensOutside;
};

class HelpUrlTest : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(HelpUrlTest, LoadsOnlyTheFilesOwnPagesAndOpensOnlyTheWeb)
{
    const QUrl url(QString::fromUtf8(GetParam().url));
    // In a qthelp address the namespace stands where the host would be, so OtherHelp, with the
    // same scheme but another namespace, must not load.
    EXPECT_EQ(HelpCache::isOwnResource(url, QStringLiteral("org.huemark.help.en")), GetParam().loads);
    EXPECT_EQ(HelpCache::opensOutside(url), GetParam().opensOutside);
}

// Besides http and https, mailto opens outside too. Local files, Qt resources, data addresses and
// ssh are turned down on both counts.
INSTANTIATE_TEST_SUITE_P(
    Urls, HelpUrlTest,
    ::testing::Values(UrlCase{"OwnPage", "qthelp://org.huemark.help.en/huemark/index.html", true, false},
                      UrlCase{"OwnPicture", "qthelp://org.huemark.help.en/huemark/pictures/a.png", true, false},
                      UrlCase{"OtherHelp", "qthelp://org.qt-project.qtcore/qtcore/index.html", false, false},
                      UrlCase{"LocalFile", "file:///etc/passwd", false, false},
                      UrlCase{"Device", "file:///dev/zero", false, false},
                      UrlCase{"Resource", "qrc:/icons/icon1_32.xpm", false, false},
                      UrlCase{"Data", "data:image/png;base64,AAAA", false, false},
                      UrlCase{"Web", "https://huemark.example.org/", false, true},
                      UrlCase{"PlainWeb", "http://huemark.example.org/", false, true},
                      UrlCase{"Mail", "mailto:someone@example.org", false, true},
                      UrlCase{"OtherProgram", "ssh://example.org", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace huemark
