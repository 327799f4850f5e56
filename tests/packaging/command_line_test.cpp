// The built program's command line, started as from a terminal without any
// display: --help and --version answer on standard output, other arguments
// are refused in one line, and a start without a display says so in one
// line; each ends at once, never with a crash, and leaves no trace in the
// settings, runtime or home folders.

#include "build_config.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace huemark {
namespace {

// The program under test: the one built beside the tests unless
// HUEMARK_BINARY names another, such as an installed copy.
QString program()
{
    // The default holds only while the variable is unset. The quoted HUEMARK_BINARY is the
    // variable's name; the bare one is a macro that must expand to a string literal for
    // QStringLiteral to accept it.
    return qEnvironmentVariable("HUEMARK_BINARY", QStringLiteral(HUEMARK_BINARY));
}

struct Case
{
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores.
    const char *name;
    QStringList arguments;
    // Compared with a newline appended, so it has to be the whole first line, not just its
    // beginning.
    const char *firstLine; // what standard output starts with
    const char *contains;  // and holds somewhere
};

// A start from a fresh account: home, settings, runtime, cache and data
// folders of its own, all empty.
class FreshAccount : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no program is started
        // against a half-made account.
        ASSERT_TRUE(m_dir.isValid());
        for (const char *folder : {"home", "config", "runtime", "cache", "data"})
            ASSERT_TRUE(QDir(m_dir.path()).mkdir(QString::fromLatin1(folder)));
        // Owner-only access is what the desktop conventions ask of a runtime folder. Qt can warn
        // on standard error about other permissions, which would upset the checks on that stream.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment environment() const
    {
        // Starts from the caller's variables so that search paths and the like still work, then
        // takes out what would lead to the tester's own display or platform. A test can put one of
        // these back afterwards.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        return environment;
    }

    // Everything below the temporary folder other than the five empty folders.
    QStringList leftBehind() const
    {
        QStringList found;
        // Hidden brings in dot files, and System brings in sockets and broken links, which a plain
        // listing would miss.
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(m_dir.path()).relativeFilePath(it.next());
            // The five folders have no slash in their relative path and are skipped; something
            // like config/settings has one and is reported.
            if (path.contains(u'/'))
                found << path;
        }
        return found;
    }

    // Made anew with the fixture for each test and deleted with its contents when the fixture
    // goes, so no case sees another's files.
    QTemporaryDir m_dir;
};

// FreshAccount already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CommandLineTest : public FreshAccount, public ::testing::WithParamInterface<Case>
{
};

TEST_P(CommandLineTest, AnswersOnStandardOutputAndEndsWithoutTouchingAnything)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program(), GetParam().arguments);
    // False after ten seconds, but also when the program could not be started. Leaving the test
    // here destroys the QProcess, which kills a program still running.
    ASSERT_TRUE(process.waitForFinished(10000)) << "still running: it did not answer and end";
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());

    // Checked apart from the exit code, which means nothing after a crash.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_TRUE(out.startsWith(QString::fromUtf8(GetParam().firstLine) + u'\n')) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(GetParam().contains))) << out.toStdString();
    EXPECT_TRUE(out.endsWith(u'\n'));
    // At most 23 newlines; as the output must also end with one, that is at most 23 lines.
    EXPECT_LT(out.count(u'\n'), 24) << "more than a screenful";
    EXPECT_EQ(leftBehind(), QStringList());
}

// The spaces around --version in the first row match an entry in the option list, not the usage
// line, where a bracket follows it. The last row names a platform while no display is set, so the
// version must be answered without opening one.
INSTANTIATE_TEST_SUITE_P(Options, CommandLineTest,
                         ::testing::Values(
                             Case{"Help", {QStringLiteral("--help")}, "Usage: huemark [-platform NAME] [--help | --version]", "  --version  "},
                             Case{"ShortHelp", {QStringLiteral("-h")}, "Usage: huemark [-platform NAME] [--help | --version]", "huemark(1)"},
                             Case{"Version", {QStringLiteral("--version")}, HUEMARK_PRODUCT_NAME " " HUEMARK_VERSION_STRING, HUEMARK_LEGAL_COPYRIGHT "\n"},
                             Case{"VersionAfterAPlatform", {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--version")},
                                  HUEMARK_PRODUCT_NAME " " HUEMARK_VERSION_STRING, "MIT"}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

struct FailedStart
{
    const char *name;
    QStringList arguments;
    QStringList environment; // NAME=value added
    int exitCode;
    // Only a prefix, so wording that follows it, such as a reason given by Qt, may vary.
    const char *said; // what the one line on standard error starts with
};

class FailedStartTest : public FreshAccount, public ::testing::WithParamInterface<FailedStart>
{
};

TEST_P(FailedStartTest, EndsAtOnceWithOneLineAndNoCrash)
{
    // The local variable hides the member function of the same name, hence this->.
    QProcessEnvironment environment = this->environment();
    // Splits at the first equals sign only: DISPLAY=:31999 gives DISPLAY and :31999, and further
    // equals signs would stay in the value.
    for (const QString &entry : GetParam().environment)
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program(), GetParam().arguments);
    ASSERT_TRUE(process.waitForFinished(10000)) << "still running";
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it crashed: " << err.toStdString();
    EXPECT_EQ(process.exitCode(), GetParam().exitCode) << err.toStdString();
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_TRUE(err.startsWith(QString::fromUtf8(GetParam().said))) << err.toStdString();
    // Together with the next check this means exactly one line: a single newline, and it comes
    // last.
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.endsWith(u'\n')) << err.toStdString();
    EXPECT_EQ(leftBehind(), QStringList());
}

// Refused arguments end with 2, a display that cannot be used with 1. Qt itself knows -stylesheet
// and -display, so those rows show that the program turns them down. With neither display nor
// platform named the message is "no display"; once either is named, by argument or variable, it is
// "cannot open".
INSTANTIATE_TEST_SUITE_P(
    Starts, FailedStartTest,
    ::testing::Values(
        FailedStart{"UnknownOption", {QStringLiteral("-stylesheet"), QStringLiteral("/dev/zero")}, {}, 2, "huemark: unknown option '-stylesheet'"},
        FailedStart{"AnotherDisplayOption", {QStringLiteral("-display"), QStringLiteral(":1")}, {}, 2, "huemark: option -display is not supported"},
        FailedStart{"AFile", {QStringLiteral("page.html")}, {}, 2, "huemark: unexpected argument 'page.html'"},
        FailedStart{"NoDisplay", {}, {}, 1, "huemark: no display to show Huemark on"},
        FailedStart{"ADisplayThatIsNotThere", {}, {QStringLiteral("DISPLAY=:31999")}, 1, "huemark: cannot open the display (could not connect to display :31999)"},
        FailedStart{"AnX11PlatformWithoutADisplay", {QStringLiteral("-platform"), QStringLiteral("xcb")}, {}, 1, "huemark: cannot open the display"},
        FailedStart{"ANamedPlatformThatIsNotThere", {}, {QStringLiteral("QT_QPA_PLATFORM=nosuchplatform")}, 1, "huemark: cannot open the display"}),
    [](const ::testing::TestParamInfo<FailedStart> &info) { return std::string(info.param.name); });

TEST_F(FreshAccount, AnAnswerThatCannotBeWrittenIsAFailure)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    // On Linux every write to this device fails as if the disk were full. With buffered output the
    // error may appear only on flushing, so the program has to notice it there too.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(program(), {QStringLiteral("--version")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_EQ(leftBehind(), QStringList());
}

} // namespace
} // namespace huemark
