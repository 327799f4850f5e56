/*
 * Runs QtSettingsStore against real files in a temporary configuration folder and checks what is
 * on disk after commits that succeed, fail or are cut off. SetUp points XDG_CONFIG_HOME at that
 * folder before it asks for the file name, so stores and helpers agree on one path. A typical test
 * plants bytes with writeFile, goes through get, save and commit, and then parses a copy of the
 * file, so that a store's own memory cannot answer for the disk. Where a second process or another
 * user is needed, the work runs apart from the test and reports back with small numbers, pipes or
 * the file itself.
 */
#include "settings/settings_store.h"

#include "support/qt_printers.h"
#include "support/unprivileged.h"

#include "support/scoped_variable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <random>

namespace huemark {
namespace {

const QString App = QStringLiteral("Huemark");

// Every test gets its own configuration folder.
class SettingsStoreTest : public ::testing::Test
{
protected:
    // The store's own folder is not made here: a first run has to cope without it, and writeFile
    // creates it for the tests that start from an existing file.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        config.set(QFile::encodeName(dir.path()));
        file = QtSettingsStore::fileName(App);
    }

    // A slot batch with the given byte values, four a slot.
    static QMap<QString, QString> slotBatch(int firstByte)
    {
        QMap<QString, QString> slotValues;
        // Sixteen slots of four make 64 consecutive values. With firstByte 0, slot 5 holds 20 to
        // 23; with 100 it holds 120 to 123. The remainder keeps each value within one byte.
        for (int slot = 0; slot < 16; ++slot) {
            QString value;
            for (int i = 0; i < 4; ++i)
                value.append(QChar((firstByte + slot * 4 + i) % 256));
            slotValues.insert(QString::number(slot), value);
        }
        return slotValues;
    }

    // Saves without a commit, so that the caller decides when the batch goes to disk as a whole.
    static void saveSlots(SettingsStore &store, const QMap<QString, QString> &slotValues)
    {
        for (auto it = slotValues.begin(); it != slotValues.end(); ++it)
            store.save(QStringLiteral("Colors"), it.key(), it.value());
    }

    // What a new process would read: a parse of the bytes on disk (a copy
    // under another name, so that nothing cached in this process helps).
    QString readFromDisk(const QString &key)
    {
        const QString copy = dir.filePath(QStringLiteral("copy-%1.conf").arg(++copies));
        // QFile::copy refuses to overwrite, so a leftover of that name would make the helper
        // report a missing file.
        QFile::remove(copy);
        if (!QFile::copy(file, copy))
            return QStringLiteral("<no file>");
        const QVariant value = QSettings(copy, QSettings::IniFormat).value(key);
        // toString would also accept a byte array, so the type is compared first. A missing key
        // gives an invalid value and ends up as "<not a text>" as well.
        return value.metaType().id() == QMetaType::QString ? value.toString() : QStringLiteral("<not a text>");
    }

    void writeFile(const QByteArray &bytes)
    {
        // Creates the folder for tests in which no store has saved yet. The file is then written
        // in place and closed on return.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    QByteArray fileBytes() const
    {
        QFile in(file);
        // The marker matches no content the tests expect, so a file that cannot be opened fails
        // the comparison.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
    testing::ScopedVariable config{"XDG_CONFIG_HOME", QByteArray()};
    QString file;
    // Numbers the copies made by readFromDisk, so that each parse gets a path of its own.
    int copies = 0;
};

TEST_F(SettingsStoreTest, AFirstRunReadsTheDefaultsAndWritesNothing)
{
    QtSettingsStore store{App};
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")), u"-1");
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("OnTop"), QStringLiteral("False")), u"False");
    EXPECT_EQ(store.get(QStringLiteral("Colors"), QStringLiteral("0"), QString()), QString());
    // Reading alone must not leave a file behind, not even one with the defaults in it.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(SettingsStoreTest, SlotsWithEveryByteValueSurviveARestart)
{
    // Four batches cover all 256 values: zero, 255, and every character the
    // file format gives a meaning (= , ; " \ @ newline, spaces).
    for (int firstByte = 0; firstByte < 256; firstByte += 64) {
        const auto slotValues = slotBatch(firstByte);
        {
            // The block ends the first store before the next one is made, as a restart of the
            // program would.
            QtSettingsStore store{App};
            saveSlots(store, slotValues);
            ASSERT_TRUE(store.commit());
        }
        QtSettingsStore restarted{App};
        for (auto it = slotValues.begin(); it != slotValues.end(); ++it) {
            EXPECT_EQ(readFromDisk(QStringLiteral("Colors/") + it.key()), it.value()) << "slot " << it.key().toStdString();
            // No slot value is empty or reads "missing", so that default shows up a key that was
            // lost. The line above checks the file itself, this one what the store makes of it.
            EXPECT_EQ(restarted.get(QStringLiteral("Colors"), it.key(), QStringLiteral("missing")), it.value());
        }
    }
}

TEST_F(SettingsStoreTest, NothingReachesTheDiskBeforeTheCommit)
{
    QtSettingsStore store{App};
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    // save keeps the value in memory; the file does not even exist until commit is called.
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"100");
}

TEST_F(SettingsStoreTest, ACommitReplacesTheFileWhole)
{
    writeFile("[Option]\nLanguage=0\n");
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);

    QtSettingsStore store{App};
    saveSlots(store, slotBatch(0));
    ASSERT_TRUE(store.commit());

    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    // The new file has to exist beside the old one before it takes its name, so the two cannot
    // share an inode number. A write in place would keep the number.
    EXPECT_NE(before.st_ino, after.st_ino) << "written in place rather than renamed over";
    // The store saved slots alone, so Language has to come from the old file. The listing then
    // shows that neither a lock nor a temporary file is left.
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"0");
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Huemark.conf")});
}

struct DamagedCase
{
    const char *name;
    QByteArray content;
};

// The inherited fixture gives each damaged content an empty folder of its own.
class DamagedFileTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedFileTest, KeepsWhatItCanReadDefaultsTheRestAndRecoversOnSave)
{
    writeFile(GetParam().content);
    QtSettingsStore store{App};

    // Each damaged file still holds Option/OnTop=True and a broken Language.
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")), u"-1");
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("OnTop"), QStringLiteral("False")), u"True");

    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    EXPECT_TRUE(store.commit());
    // The save replaces the broken value with a plain text, while OnTop, which was not saved
    // again, is carried over from the damaged file.
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"100");
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/OnTop")), u"True");
}

TEST_P(DamagedFileTest, ADamageFoundAtTheCommitKeepsWhatCanBeRead)
{
    writeFile("[Option]\nLanguage=0\n");
    QtSettingsStore store{App};
    // This read makes the store take in the good file, so the damage written next can be met no
    // earlier than at the commit.
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")), u"0");
    // Someone else's hand, after this copy read the file.
    writeFile(GetParam().content);

    store.save(QStringLiteral("Colors"), QStringLiteral("2"), QStringLiteral("WXYZ"));
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(readFromDisk(QStringLiteral("Colors/2")), u"WXYZ");
    // OnTop was not in the file the store first read. Its presence shows that the commit went back
    // to the disk and merged with what it found there.
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/OnTop")), u"True");
}

// Three entries give Language a form other than text; the last has no Language at all and noise
// around the section. Its length is passed because the bytes include zeros, at which a plain
// literal would end.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"listForAText", "[Option]\nLanguage=1, 2, 3\nOnTop=True\n"},
        DamagedCase{"byteArrayForAText", "[Option]\nLanguage=@ByteArray(100)\nOnTop=True\n"},
        DamagedCase{"variantForAText", "[Option]\nLanguage=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)\nOnTop=True\n"},
        DamagedCase{"garbageAround", QByteArray("\x01\x02\xff\xfe junk without equals\n[Option\n=nokey\n[Option]\n"
                                                "OnTop=True\n\x00\x00\xff garbage\n",
                                                64)}),
    [](const auto &info) { return info.param.name; });

TEST_F(SettingsStoreTest, AFileOfGarbageGivesDefaults)
{
    QByteArray garbage;
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i)
        garbage.append(char(random() % 256));
    writeFile(garbage);

    QtSettingsStore store{App};
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")), u"-1");
    saveSlots(store, slotBatch(0));
    // Garbage must not stop a save: the store starts over and its slots can be read from the new
    // file.
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(readFromDisk(QStringLiteral("Colors/1")), slotBatch(0).value(QStringLiteral("1")));
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileGivesDefaultsAndAFailedSave)
{
    // Makes a folder that bears the file's own name. A file cannot be renamed over a folder, so
    // the commit has to report a failure and leave the folder alone.
    ASSERT_TRUE(QDir().mkpath(file));
    QtSettingsStore store{App};
    EXPECT_EQ(store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")), u"-1");
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("0"));
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(SettingsStoreTest, AnUnreadableFileGivesDefaultsAndIsNotOverwritten)
{
    writeFile("[Option]\nLanguage=0\n");
    // The temporary folder is private to its owner, so both folders are opened to let the other
    // user through. With them writable, a rename over the file would work, and the store itself
    // has to hold back from replacing what it could not read.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);

    // The result tells the failures apart: 1 when the read did not give the default, 2 when the
    // commit went through.
    const int result = testing::runUnprivileged([] {
        QtSettingsStore store{App};
        if (store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")) != u"-1")
            return 1;
        store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
        return store.commit() ? 2 : 0;
    });

    EXPECT_EQ(result, 0);
    // Readable again before the comparison, because an owner who is not root could not open a file
    // of mode 0 either.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    EXPECT_EQ(fileBytes(), QByteArray("[Option]\nLanguage=0\n"));
}

TEST_F(SettingsStoreTest, AnUnwritableFolderKeepsTheStoredValues)
{
    writeFile("[Option]\nLanguage=0\n");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // The folder can be entered and read but not written, so the stored 0 is still found while no
    // new file can be made beside it.
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0555), 0);

    const int result = testing::runUnprivileged([] {
        QtSettingsStore store{App};
        if (store.get(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("-1")) != u"0")
            return 1;
        store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
        return store.commit() ? 2 : 0;
    });

    EXPECT_EQ(result, 0);
    EXPECT_EQ(fileBytes(), QByteArray("[Option]\nLanguage=0\n"));
}

TEST_F(SettingsStoreTest, AFullDiskLosesNothingThatWasStoredAndTheNextCommitTriesAgain)
{
    // A file size limit fails writes as a full disk does.
    const QByteArray previous = "[Option]\nLanguage=0\n[Notes]\nlong=" + QByteArray(8192, 'x') + "\n";
    writeFile(previous);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of this signal ends the process. Ignored, it lets the write fail with an
    // error that the store can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, because a process without privileges may raise that again up
    // to the hard one.
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    QtSettingsStore store{App};
    saveSlots(store, slotBatch(0));
    // The result is kept and checked after the limit is lifted, so that the test's own output is
    // not cut short by it.
    const bool committed = store.commit();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(committed);
    // The old file is compared byte for byte: a failed commit must not have shortened or replaced
    // it.
    EXPECT_EQ(fileBytes(), previous);
    // The copy goes on with what it saved, and writes it once there is room.
    EXPECT_EQ(store.get(QStringLiteral("Colors"), QStringLiteral("3"), QString()), slotBatch(0).value(QStringLiteral("3")));
    // No save comes between the two commits, so the values have to be still pending after the
    // failure.
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(readFromDisk(QStringLiteral("Colors/3")), slotBatch(0).value(QStringLiteral("3")));
    EXPECT_EQ(readFromDisk(QStringLiteral("Notes/long")), QString(8192, u'x'));
}

TEST_F(SettingsStoreTest, ALockLeftByNobodyDoesNotStallTheSave)
{
    writeFile("[Option]\nLanguage=0\n");
    // Stands in for a lock with no owner to be found: the content names neither a process nor a
    // host. It is closed before the commit, so this test does not hold it in any way.
    QFile lock(file + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("not a lock\x01\x02");
    lock.close();

    QtSettingsStore store{App};
    store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("100"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(store.commit());
    // Qt would wait for such a lock for half a minute.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"100");
}

TEST_F(SettingsStoreTest, AKillDuringSavesLeavesOneWholeBatch)
{
    // The two batches share no value, 0 to 63 against 100 to 163, so a single slot is enough to
    // tell which one is on disk.
    const auto first = slotBatch(0);
    const auto second = slotBatch(100);
    {
        // One whole batch is stored first, so that a child killed before its first commit still
        // leaves something complete to find.
        QtSettingsStore store{App};
        saveSlots(store, first);
        ASSERT_TRUE(store.commit());
    }

    std::mt19937 random(11);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop and so never returns into the test runner. It
            // writes the second batch first and then alternates, with a new store each time as if
            // the program had been restarted.
            for (int i = 0;; ++i) {
                QtSettingsStore store{App};
                saveSlots(store, i % 2 ? first : second);
                store.commit();
            }
        }
        // A varied moment inside the child's stream of saves.
        ::usleep(useconds_t(1000 + random() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The child has been waited for, so nothing writes any more. Slot 5 picks the batch and
        // every other slot has to agree with it; a mix of both, or a missing file, fails in the
        // loop.
        const QString slot5 = readFromDisk(QStringLiteral("Colors/5"));
        const auto &batch = slot5 == first.value(QStringLiteral("5")) ? first : second;
        for (auto it = batch.begin(); it != batch.end(); ++it)
            ASSERT_EQ(readFromDisk(QStringLiteral("Colors/") + it.key()), it.value())
                << "round " << round << ", slot " << it.key().toStdString();
    }
}

TEST_F(SettingsStoreTest, APathWithPercentSignsKeepsItsFilesBesideIt)
{
    // QString::arg would read "%1" in the folder's name as a place to fill.
    const QString odd = dir.filePath(QStringLiteral("odd %1 %2 folder"));
    // The folder does not exist yet, so the store has to create it under this name. The file name
    // is asked for again because SetUp worked it out from the old variable.
    config.set(QFile::encodeName(odd));
    file = QtSettingsStore::fileName(App);
    ASSERT_TRUE(file.startsWith(odd));

    QtSettingsStore store{App};
    saveSlots(store, slotBatch(0));
    ASSERT_TRUE(store.commit());

    EXPECT_EQ(readFromDisk(QStringLiteral("Colors/0")), slotBatch(0).value(QStringLiteral("0")));
    // The listings cover both levels: a lock or temporary file whose path was built wrongly would
    // turn up as an extra entry or be left behind.
    EXPECT_EQ(QDir(odd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Huemark")});
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Huemark.conf")});
}

// Two copies of the program, one per display, share the file. Each is a
// process of its own that read the file when it started.
class TwoCopiesTest : public SettingsStoreTest
{
protected:
    // Runs body in a child process once the parent says so; the child has
    // read the store before that.
    struct Copy
    {
        // Stays -1 when the pipes could not be made. In both pipes index 0 is the reading end and
        // 1 the writing end: go carries the start signal to the child, done carries its answers
        // back.
        pid_t pid = -1;
        int go[2] = {-1, -1};
        int done[2] = {-1, -1};
    };

    // Returns once the child has run afterStart and sent "r". A test can therefore start two
    // copies and be sure that both have read the file before either saves.
    Copy start(const std::function<void(QtSettingsStore &)> &afterStart,
               const std::function<void(QtSettingsStore &)> &onGo)
    {
        Copy copy;
        if (::pipe(copy.go) != 0 || ::pipe(copy.done) != 0)
            return copy;
        copy.pid = ::fork();
        if (copy.pid == 0) {
            // The child waits at the read until go writes to it. It leaves through _exit, which
            // runs no destructors and none of the runner's cleanup, so onGo has to commit by
            // itself. Code 3 means the signals failed before the save, 4 after it.
            QtSettingsStore store{App};
            afterStart(store);
            char signal = 0;
            if (::write(copy.done[1], "r", 1) != 1 || ::read(copy.go[0], &signal, 1) != 1)
                ::_exit(3);
            onGo(store);
            ::_exit(::write(copy.done[1], "d", 1) == 1 ? 0 : 4);
        }
        char ready = 0;
        if (::read(copy.done[0], &ready, 1) != 1)
            ADD_FAILURE() << "the copy did not start";
        return copy;
    }

    // Releases the copy and waits for it to end, so two calls in a row give a fixed order of
    // saves. It can be used once per copy, as the pipes are closed at the end.
    static void go(Copy &copy)
    {
        char finished = 0;
        ASSERT_EQ(::write(copy.go[1], "g", 1), 1);
        ASSERT_EQ(::read(copy.done[0], &finished, 1), 1);
        int status = 0;
        ASSERT_EQ(::waitpid(copy.pid, &status, 0), copy.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (int fd : {copy.go[0], copy.go[1], copy.done[0], copy.done[1]})
            ::close(fd);
    }
};

TEST_F(TwoCopiesTest, NeitherCopyUndoesTheOthersSavesWhicheverSavesLast)
{
    for (const bool colourFirst : {true, false}) {
        // Both orders start without a file, so values from the first round cannot pass for those
        // of the second.
        QFile::remove(file);
        const QString colour = QString::fromLatin1("\x12\x34\x56\0", 4);
        const auto readLanguage = [](QtSettingsStore &store) { store.get(QStringLiteral("Option"), QStringLiteral("Language"), QString()); };
        // The copy reads before either has saved, so neither knows of the other's value. If a
        // commit wrote back all that its store remembers, the later one would wipe out the
        // earlier.
        Copy a = start(readLanguage, [](QtSettingsStore &store) {
            store.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("0"));
            store.commit();
        });
        Copy b = start(readLanguage, [&](QtSettingsStore &store) {
            store.save(QStringLiteral("Colors"), QStringLiteral("4"), colour);
            store.commit();
        });
        // With colourFirst true, b saves the colour before a saves the language; the second round
        // turns this around.
        go(colourFirst ? b : a);
        go(colourFirst ? a : b);

        EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"0") << "colour first: " << colourFirst;
        EXPECT_EQ(readFromDisk(QStringLiteral("Colors/4")), colour) << "colour first: " << colourFirst;
    }
}

TEST_F(TwoCopiesTest, InterleavedSavesOfBothCopiesAllArrive)
{
    writeFile("[Option]\nLanguage=100\n");
    // Both copies save at once, again and again, each its own keys; the
    // last value of each copy's keys must be on disk at the end.
    constexpr int Rounds = 40;
    std::vector<pid_t> copies;
    for (const char *section : {"A", "B"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            QtSettingsStore store{App};
            bool allCommitted = true;
            for (int round = 1; round <= Rounds; ++round) {
                // The section keeps the keys of the two processes apart. Each round writes the
                // counter and one of three slots in turn, so round 40 goes to slot1.
                store.save(QLatin1String(section), QStringLiteral("round"), QString::number(round));
                store.save(QLatin1String(section), QStringLiteral("slot%1").arg(round % 3), QString::number(round));
                // The commit stands on the left so that it still runs after an earlier one has
                // failed.
                allCommitted = store.commit() && allCommitted;
            }
            ::_exit(allCommitted ? 0 : 1);
        }
        copies.push_back(pid);
    }
    for (const pid_t pid : copies) {
        // Both children are waited for before the file is read. The exit code carries the result,
        // since a failed expectation in a child would not reach this process.
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a commit failed";
    }
    for (const char *section : {"A", "B"}) {
        const QString prefix = QLatin1String(section) + u'/';
        EXPECT_EQ(readFromDisk(prefix + QStringLiteral("round")), QString::number(Rounds)) << section;
        for (int slot = 0; slot < 3; ++slot) {
            // The last round up to 40 whose remainder by 3 is the slot: 40 - 40 % 3 = 39 for slot
            // 0, 40 - 39 % 3 = 40 for slot 1 and 40 - 38 % 3 = 38 for slot 2.
            const int last = Rounds - (Rounds - slot) % 3;
            EXPECT_EQ(readFromDisk(prefix + QStringLiteral("slot%1").arg(slot)), QString::number(last)) << section;
        }
    }
    // Neither process saved this key, so it has to have come through all 80 commits unchanged.
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"100");
}

TEST_F(SettingsStoreTest, ACopyGoesOnReadingItsOwnValues)
{
    writeFile("[Option]\nLanguage=100\n");
    QtSettingsStore mine{App};
    // The first read fixes what this copy knows: the change made by the other store must not show
    // in it afterwards.
    EXPECT_EQ(mine.get(QStringLiteral("Option"), QStringLiteral("Language"), QString()), u"100");
    {
        QtSettingsStore other{App};
        other.save(QStringLiteral("Option"), QStringLiteral("Language"), QStringLiteral("0"));
        ASSERT_TRUE(other.commit());
    }
    EXPECT_EQ(mine.get(QStringLiteral("Option"), QStringLiteral("Language"), QString()), u"100");
    mine.save(QStringLiteral("Colors"), QStringLiteral("0"), QStringLiteral("ABCD"));
    EXPECT_EQ(mine.get(QStringLiteral("Colors"), QStringLiteral("0"), QString()), u"ABCD") << "before the commit too";
    ASSERT_TRUE(mine.commit());
    // The commit writes the colour that was saved here and takes the rest from the disk. The 100
    // this copy still remembers does not overwrite the other's 0.
    EXPECT_EQ(readFromDisk(QStringLiteral("Option/Language")), u"0");
}

} // namespace
} // namespace huemark
