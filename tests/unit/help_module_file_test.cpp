/*
 * Checks that the built help module is accepted and that a missing or damaged one is not.
 * ModuleFile::problem answers with an empty string for a module that may be loaded and with some
 * text otherwise. The damaged copies are made from the real module and written to a temporary
 * folder.
 */
#include "help/module_file.h"

#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace huemark {
namespace {

const QString BuiltModule = QStringLiteral(HUEMARK_PROGRAM_DIR "/huemark-help.so");

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the file does
// not open, an empty array comes back and the size check in the damage test stops there.
QByteArray builtModule()
{
    QFile file(BuiltModule);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << BuiltModule.toStdString();
    return file.readAll();
}

TEST(HelpModuleFileTest, TheBuiltModuleMayBeLoaded)
{
    EXPECT_EQ(ModuleFile::problem(BuiltModule), QString());
}

struct Damage
{
    const char *name;
    // What is left of the built module.
    QByteArray (*damage)(const QByteArray &module);
};

const Damage Damages[] = {
    {"empty", [](const QByteArray &) { return QByteArray(); }},
    {"text", [](const QByteArray &) { return QByteArrayLiteral("not a library\n"); }},
    {"headerOnly", [](const QByteArray &module) { return module.left(64); }},
    {"firstPage", [](const QByteArray &module) { return module.left(4096); }},
    {"half", [](const QByteArray &module) { return module.left(module.size() / 2); }},
    {"oneByteShort", [](const QByteArray &module) { return module.left(module.size() - 1); }},
};

class DamagedModuleTest : public ::testing::TestWithParam<Damage>
{
};

TEST_P(DamagedModuleTest, IsNeverLoaded)
{
    const QByteArray module = builtModule();
    // With more than 8192 bytes, half the module is longer than its first 4096, so "firstPage" and
    // "half" are different cuts and both really lose something.
    ASSERT_GT(module.size(), 8192);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile damaged(dir.filePath(QStringLiteral("huemark-help.so")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(GetParam().damage(module));
    // Closing flushes the buffered bytes; the check opens the file by name and could otherwise see
    // less than was written.
    damaged.close();
    EXPECT_NE(ModuleFile::problem(damaged.fileName()), QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedModuleTest, ::testing::ValuesIn(Damages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HelpModuleFileTest, AMissingModuleHasAProblem)
{
    QTemporaryDir dir;
    EXPECT_NE(ModuleFile::problem(dir.filePath(QStringLiteral("huemark-help.so"))), QString());
}

} // namespace
} // namespace huemark
