// --help and --version of the built program, started as from a terminal
// without any display: they answer on standard output and end, and leave no
// trace in the settings, runtime or home folders.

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
    return qEnvironmentVariable("HUEMARK_BINARY", QStringLiteral(HUEMARK_BINARY));
}

struct Case
{
    const char *name;
    QStringList arguments;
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
        ASSERT_TRUE(m_dir.isValid());
        for (const char *folder : {"home", "config", "runtime", "cache", "data"})
            ASSERT_TRUE(QDir(m_dir.path()).mkdir(QString::fromLatin1(folder)));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment environment() const
    {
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
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(m_dir.path()).relativeFilePath(it.next());
            if (path.contains(u'/'))
                found << path;
        }
        return found;
    }

    QTemporaryDir m_dir;
};

class CommandLineTest : public FreshAccount, public ::testing::WithParamInterface<Case>
{
};

TEST_P(CommandLineTest, AnswersOnStandardOutputAndEndsWithoutTouchingAnything)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program(), GetParam().arguments);
    ASSERT_TRUE(process.waitForFinished(10000)) << "still running: it did not answer and end";
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_TRUE(out.startsWith(QString::fromUtf8(GetParam().firstLine) + u'\n')) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(GetParam().contains))) << out.toStdString();
    EXPECT_TRUE(out.endsWith(u'\n'));
    EXPECT_LT(out.count(u'\n'), 24) << "more than a screenful";
    EXPECT_EQ(leftBehind(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineTest,
                         ::testing::Values(
                             Case{"Help", {QStringLiteral("--help")}, "Usage: huemark [--help | --version]", "  --version  "},
                             Case{"Version", {QStringLiteral("--version")}, HUEMARK_PRODUCT_NAME " " HUEMARK_VERSION_STRING, HUEMARK_LEGAL_COPYRIGHT "\n"},
                             // Other arguments stay ignored, also before the option.
                             Case{"HelpAfterOthers", {QStringLiteral("page.html"), QStringLiteral("--help")}, "Usage: huemark [--help | --version]", "huemark(1)"}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST_F(FreshAccount, AnAnswerThatCannotBeWrittenIsAFailure)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(program(), {QStringLiteral("--version")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_EQ(leftBehind(), QStringList());
}

} // namespace
} // namespace huemark
