// The settings file as outside input: values of a hand's that QSettings
// cannot write as it read them, files that are not files, files far too
// large, links, modes, and locks of other machines.

#include "settings/settings_store.h"

#include "support/unprivileged.h"

#include "support/qt_printers.h"
#include "support/scoped_variable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace huemark {
namespace {

// Goes to fileName as well as to the stores, so that the path the tests write and read is the one
// the store opens.
const QString App = QStringLiteral("Huemark");

// The warnings of the program's own services, one entry a line.
class Said
{
public:
    // The list is in place before collect can be called. Keep one instance alive at a time: a
    // second would find collect installed as the previous handler, and collect would then hand
    // foreign messages to itself without end.
    Said() { s_lines = &m_lines, s_previous = qInstallMessageHandler(collect); }
    ~Said() { qInstallMessageHandler(s_previous), s_lines = nullptr; }
    QStringList lines() const { return m_lines; }

private:
    // Static because Qt takes a plain function pointer, which is also why the list is reached
    // through s_lines. Nothing here locks, so a test that logs from another thread has to join it
    // before it calls lines.
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Messages outside the huemark. categories, such as those of Qt itself, go on to the
        // previous handler, so that they don't upset the tests that count entries.
        if (s_lines && context.category && QByteArray(context.category).startsWith("huemark."))
            s_lines->append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }
    QStringList m_lines;
    static inline QStringList *s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

class StoreInputTest : public ::testing::Test
{
protected:
    // The variable is set before fileName is asked, so that the path falls inside the temporary
    // folder and not in the real configuration. The parent folder is made here because writeFile,
    // mkfifo and the links need it to exist.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        config.set(QFile::encodeName(dir.path()));
        file = QtSettingsStore::fileName(App);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    }

    // A failed ASSERT leaves this helper but not the test that called it. The file is closed on
    // return, so the bytes are out before a store looks at them.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    // The marker equals none of the contents the tests expect, so an unreadable file fails a
    // comparison instead of passing for an empty one.
    static QByteArray bytesOf(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
    }

    // What a new process would read: a parse of a copy of the bytes.
    QVariant readValue(const QString &key)
    {
        // A new name for each call: QFile::copy does not overwrite, and QSettings may answer from
        // what it has cached for a path it saw before.
        const QString copy = dir.filePath(QStringLiteral("copy-%1.conf").arg(++copies));
        if (!QFile::copy(file, copy))
            return QStringLiteral("<no file>");
        return QSettings(copy, QSettings::IniFormat).value(key);
    }
    QString readFromDisk(const QString &key)
    {
        const QVariant value = readValue(key);
        // The type is checked because toString would also turn a byte array into text and hide
        // that the value was stored in another form. A key that is not there gives an invalid
        // value, hence "<not a text>" too.
        return value.metaType().id() == QMetaType::QString ? value.toString() : QStringLiteral("<not a text>");
    }

    static mode_t modeOf(const QString &path)
    {
        struct stat info {};
        // stat follows links, so this is the mode of the target. The mask drops the file type and
        // keeps the permission bits; a failed stat gives 0, which differs from the modes expected
        // here.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    QTemporaryDir dir;
    testing::ScopedVariable config{"XDG_CONFIG_HOME", QByteArray()};
    QString file;
    int copies = 0;
};

struct ForeignValueCase
{
    // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char *name;
    // A QByteArray and not a plain string, as some lines hold a raw zero byte that would end a C
    // string.
    QByteArray line; // in [Notes]
};

class ForeignValueTest : public StoreInputTest, public ::testing::WithParamInterface<ForeignValueCase>
{
};

// A value in the file that QSettings reads as one thing and writes as
// another must not stop this copy's saves, now or later.
TEST_P(ForeignValueTest, NeverStopsTheSavesOfThisCopy)
{
    // The foreign line stands between a value the store replaces later, OnTop, and a neighbour it
    // has to carry over untouched, mine.
    writeFile(file, "[Option]\nOnTop=True\n[Notes]\n" + GetParam().line + "\nmine=keep me\n");
    Said said;
    QVariant before;
    {
        // Qt's own reading of the line, taken before a store has touched the file, is the measure
        // for the comparison at the end.
        QSettings original(file, QSettings::IniFormat);
        before = original.value(QStringLiteral("Notes/x"));
    }

    QtSettingsStore store{App};
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    ASSERT_TRUE(store.commit()) << said.lines().join(u'\n').toStdString();
    // The length is given so that the closing zero byte is part of the value. The second commit
    // meets the file as the first one left it.
    store.save(QStringLiteral("Colors"), QStringLiteral("0"), QString::fromLatin1("\x01\x02\x03\0", 4));
    ASSERT_TRUE(store.commit()) << said.lines().join(u'\n').toStdString();
    {
        // A second store reads what the first wrote, which shows that the saved file does not
        // block a later start either.
        QtSettingsStore later{App};
        later.save(QStringLiteral("Option"), QStringLiteral("OnTop"), QStringLiteral("False"));
        ASSERT_TRUE(later.commit()) << said.lines().join(u'\n').toStdString();
    }

    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"100");
    EXPECT_EQ(readFromDisk(QStringLiteral("Colors/0")), QString::fromLatin1("\x01\x02\x03\0", 4));
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/OnTop")), u"False");
    EXPECT_EQ(readFromDisk(QStringLiteral("Notes/mine")), u"keep me");
    // Kept as it read, or no longer there.
    const QVariant after = readValue(QStringLiteral("Notes/x"));
    // An invalid value means that the key was dropped, which is accepted. What is not accepted is
    // a key that stays with a changed value.
    if (after.isValid()) {
        EXPECT_EQ(after, before);
    }
    // Said at most once for the whole of it, never as a full disk.
    EXPECT_LE(said.lines().size(), 1) << said.lines().join(u'\n').toStdString();
    EXPECT_FALSE(said.lines().join(u'\n').contains(QStringLiteral("disk"))) << said.lines().join(u'\n').toStdString();
}

// A doubled backslash puts an escape into the file for QSettings to decode, while the entries with
// an explicit length put the zero byte itself there.
INSTANTIATE_TEST_SUITE_P(
    Values, ForeignValueTest,
    ::testing::Values(ForeignValueCase{"AnIntInQSettingsOwnVariantForm", "x=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)"},
                      ForeignValueCase{"ANaN", "x=@Variant(\\0\\0\\0\\x6\\x7f\\xf8\\0\\0\\0\\0\\0\\0)"},
                      ForeignValueCase{"AFloatNaN", "x=@Variant(\\0\\0\\0&\\x7f\\xc0\\0\\0)"},
                      ForeignValueCase{"AListHoldingANul", "x=a, \\0"},
                      ForeignValueCase{"ACommaAndANul", QByteArray("D=,\0", 4)},
                      ForeignValueCase{"ARawNulInAList", QByteArray("x=,\0", 4)},
                      ForeignValueCase{"AStringListOfOne", "x=@Variant(\\0\\0\\0\\xb\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\x61)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreInputTest, ValuesThatCannotBeKeptAreSaidOnceAndTheRestStays)
{
    writeFile(file, "[Notes]\nx=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nmine=keep me\n");
    Said said;
    QtSettingsStore store{App};
    // Two different values through one store, so that each round changes something and a warning
    // given at every commit would be counted twice.
    for (const char *language : {"0", "100"}) {
        store.save(QStringLiteral("Option"), QStringLiteral("Language"), QString::fromLatin1(language));
        ASSERT_TRUE(store.commit());
    }
    EXPECT_EQ(said.lines().size(), 1) << said.lines().join(u'\n').toStdString();
    // value(0) gives an empty string for an empty list, where first() would not be allowed. It
    // matters because the EXPECT above lets the test go on after a failure.
    EXPECT_TRUE(said.lines().value(0).contains(QStringLiteral("Notes/x"))) << said.lines().value(0).toStdString();
    EXPECT_EQ(readFromDisk(QStringLiteral("Notes/mine")), u"keep me");
}

// Not a regular file where the store belongs: reading it must never wait.
class NotAFileTest : public StoreInputTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(NotAFileTest, IsReadAsUnreadableAtOnceAndLeftAsItIs)
{
    // With the parameter true the pipe lies elsewhere and the store's path is a link to it; with
    // false the pipe itself stands at the store's path.
    const QString fifo = GetParam() ? dir.filePath(QStringLiteral("elsewhere.fifo")) : file;
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (GetParam()) {
        ASSERT_TRUE(QFile::link(fifo, file));
    }

    Said said;
    QtSettingsStore store{App};
    // Opening a pipe for reading blocks until a writer comes, so the read runs in a thread that
    // can be timed. launch::async is needed: a deferred call would not start before get, and
    // wait_for would never report it ready.
    std::future<QString> read = std::async(std::launch::async, [&] {
        return store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1"));
    });
    const bool answered = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) {
        // Let the reader go, so that the test can end: a writer that comes and goes.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        ::close(writer);
    }
    // Joins the reader before the ASSERT can leave the test, and before said is read, since the
    // warning was appended in that thread.
    const QString language = read.get();
    ASSERT_TRUE(answered) << "reading the store waited on the pipe";
    EXPECT_EQ(language, u"-1");
    ASSERT_EQ(said.lines().size(), 1) << said.lines().join(u'\n').toStdString();
    EXPECT_TRUE(said.lines().first().contains(QStringLiteral("not a regular file"))) << said.lines().first().toStdString();

    // A save has to fail here. One that renamed a new file over the path would replace the pipe or
    // the link, which the checks below would show.
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    EXPECT_FALSE(store.commit());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(QFileInfo(file).isSymLink(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pipes, NotAFileTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "ALinkToAPipe" : "APipe"; });

TEST_F(StoreInputTest, AFileFarTooLargeIsNotParsedAndIsKeptAsideAtTheNextSave)
{
    QByteArray huge = "[Option]\nLanguage=0\nOnTop=True\n[Notes]\n";
    // Adds lines until the size is just past the limit. The first of them is line0, the key looked
    // up at the end.
    for (int line = 0; huge.size() <= QtSettingsStore::LargestFile; ++line)
        huge += "line" + QByteArray::number(line) + "=" + QByteArray(80, 'x') + "\n";
    writeFile(file, huge);
    Said said;

    QtSettingsStore store{App};
    // The defaults asked for differ from the 0 and True in the file, so getting them back proves
    // that its values were not used. Both reads together may warn once.
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")), u"-1");
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("OnTop"), QStringLiteral("False")), u"False");
    ASSERT_EQ(said.lines().size(), 1) << said.lines().join(u'\n').toStdString();
    EXPECT_TRUE(said.lines().first().contains(QStringLiteral("too large"))) << said.lines().first().toStdString();

    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    ASSERT_TRUE(store.commit());
    // The old content has to survive byte for byte under the new name, as the save starts again
    // from an empty store and carries nothing over.
    EXPECT_EQ(bytesOf(file + QStringLiteral(".damaged")), huge);
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"100");
    EXPECT_FALSE(readValue(QStringLiteral("Notes/line0")).isValid());
    EXPECT_LT(QFileInfo(file).size(), 1024);
}

TEST_F(StoreInputTest, ASaveWritesThroughALinkAndKeepsTheModeOfTheFile)
{
    const QString real = dir.filePath(QStringLiteral("dotfiles/huemark.conf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(real).path()));
    writeFile(real, "[Option]\nLanguage=0\n");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    // Relative, as links in a folder of dotfiles often are.
    ASSERT_EQ(::symlink("../dotfiles/huemark.conf", QFile::encodeName(file).constData()), 0);

    QtSettingsStore store{App};
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")), u"0");
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    ASSERT_TRUE(store.commit());

    EXPECT_TRUE(QFileInfo(file).isSymLink()) << "the link was replaced by a file";
    EXPECT_EQ(modeOf(real), mode_t(0600));
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"100");
    // Reads the target by its own path, while the line above goes through the link. The listing
    // that follows shows that no lock or temporary file stays beside the target.
    EXPECT_EQ(QSettings(real, QSettings::IniFormat).value(QStringLiteral("Option/Language")).toString(), u"100");
    EXPECT_EQ(QDir(QFileInfo(real).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("huemark.conf")});
}

TEST_F(StoreInputTest, ASaveKeepsTheModeOfAPlainFile)
{
    writeFile(file, "[Option]\nLanguage=0\n");
    // A commit puts a new file in place of the old one, so the mode does not carry over by itself.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    QtSettingsStore store{App};
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(modeOf(file), mode_t(0600));
}

// A save by a user other than root, which ignores permissions, as the
// store's own user would try it: true when it failed saying "permission
// denied", and nothing else.
bool failsAsPermissionDenied()
{
    // The codes tell the failures apart: 1 when the commit succeeded or did not warn exactly once,
    // 2 when the text is wrong. The commit stands first in the condition because the lines are
    // empty until it has run.
    return testing::runUnprivileged([] {
               Said said;
               QtSettingsStore store{App};
               store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
               if (store.commit() || said.lines().size() != 1)
                   return 1;
               const QString line = said.lines().first();
               return line.contains(QStringLiteral("permission denied")) && !line.contains(QStringLiteral("locked")) ? 0 : 2;
           })
        == 0;
}

TEST_F(StoreInputTest, AFileTheUserMadeReadOnlyStaysAsItIs)
{
    writeFile(file, "[Option]\nLanguage=0\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    // The folders are opened to everyone so that the mode of the file is the one obstacle. A
    // rename needs write permission on the folder alone, so the store has to respect the file's
    // mode by itself.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0777), 0);
    EXPECT_TRUE(failsAsPermissionDenied());
    EXPECT_EQ(bytesOf(file), QByteArray("[Option]\nLanguage=0\n"));
}

TEST_F(StoreInputTest, AFolderThatCannotBeWrittenIsSaidToBeSo)
{
    writeFile(file, "[Option]\nLanguage=0\n");
    // Another user may enter both folders and read the file, but can create neither a lock nor a
    // new file beside it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0555), 0);
    EXPECT_TRUE(failsAsPermissionDenied());
    EXPECT_EQ(bytesOf(file), QByteArray("[Option]\nLanguage=0\n"));
}

// A lock written by a copy on another machine that shares the home folder.
class ForeignLockTest : public StoreInputTest
{
protected:
    void writeLock(int ageSeconds)
    {
        const QString lock = file + QStringLiteral(".lock");
        // The lines are a process id, a program name and a host name. The prefix makes the host
        // differ from this machine, where the process id could be looked up.
        writeFile(lock, "4242\nhuemark\nanother-machine-" + QSysInfo::machineHostName().toUtf8() + "\n");
        // The age is set after the write, which would otherwise renew the time. With 3600 the lock
        // looks an hour old, with 0 as if just taken.
        const time_t then = ::time(nullptr) - ageSeconds;
        const struct utimbuf times{then, then};
        ASSERT_EQ(::utime(QFile::encodeName(lock).constData(), &times), 0);
    }
};

TEST_F(ForeignLockTest, AnOldOneIsTakenForDebris)
{
    writeFile(file, "[Option]\nLanguage=0\n");
    writeLock(3600);
    QtSettingsStore store{App};
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"100");
    // The save has to clear the old lock away and also release its own.
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".lock")));
}

TEST_F(ForeignLockTest, AFreshOneIsWaitedForAndNamedInTheMessage)
{
    writeFile(file, "[Option]\nLanguage=0\n");
    writeLock(0);
    Said said;
    QtSettingsStore store{App};
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    // A fresh lock may belong to a living copy, so the commit gives up rather than break it, and
    // the file stays as it was.
    EXPECT_FALSE(store.commit());
    EXPECT_EQ(bytesOf(file), QByteArray("[Option]\nLanguage=0\n"));
    ASSERT_EQ(said.lines().size(), 1);
    EXPECT_TRUE(said.lines().first().contains(QStringLiteral("another-machine-"))) << said.lines().first().toStdString();
}

} // namespace
} // namespace huemark
