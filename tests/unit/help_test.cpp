/*
 * Checks how the help file is chosen from folder and language, how requests reach the help system,
 * and which topic numbers belong to windows, controls and menu items. Requests go through Help to
 * a fake system that records each call and gives a scripted answer; a failed answer becomes one
 * message box, except when quitting. SetHelpFile fixes the owner and the file, so the tests call
 * it before any request.
 */
#include "help/help.h"
#include "help/help_topics.h"

#include "settings/program_state.h"
#include "support/fakes.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace huemark {
namespace {

using testing::FakeHelpSystem;
using testing::FakeMessageBoxes;

struct HelpFileCase
{
    const char *name;
    QString folder;
    qint16 language;
    QString path;
};

class HelpFilePathTest : public ::testing::TestWithParam<HelpFileCase>
{
};

TEST_P(HelpFilePathTest, LiesInTheProgramsFolder)
{
    EXPECT_EQ(HelpFile::path(GetParam().folder, GetParam().language), GetParam().path);
}

// The root already ends in a slash, so "/" must give "/HUEMARK.HLP" with a single one, while
// "/opt/tools" needs one added.
INSTANTIATE_TEST_SUITE_P(
    Folders, HelpFilePathTest,
    ::testing::Values(
        HelpFileCase{"FolderEnglish", QStringLiteral("/opt/tools"), Language::English, QStringLiteral("/opt/tools/HUEMARKEN.HLP")},
        HelpFileCase{"FolderSwedish", QStringLiteral("/opt/tools"), Language::Swedish, QStringLiteral("/opt/tools/HUEMARK.HLP")},
        HelpFileCase{"RootEnglish", QStringLiteral("/"), Language::English, QStringLiteral("/HUEMARKEN.HLP")},
        HelpFileCase{"RootSwedish", QStringLiteral("/"), Language::Swedish, QStringLiteral("/HUEMARK.HLP")},
        // Spaces belong to a folder's name and are kept as they stand.
        HelpFileCase{"TrailingSpace", QStringLiteral("/srv/my tools "), Language::English, QStringLiteral("/srv/my tools /HUEMARKEN.HLP")},
        HelpFileCase{"SpaceUnderTheRoot", QStringLiteral("/ "), Language::Swedish, QStringLiteral("/ /HUEMARK.HLP")}),
    [](const auto &info) { return std::string(info.param.name); });

class HelpTest : public ::testing::Test
{
protected:
    ProgramState state{Language::English, false};
    FakeHelpSystem system;
    FakeMessageBoxes messages;
    QObject owner;
    // Declared last, as it is built from the members above. The tests change state and
    // system.answer afterwards and expect the help to act on the new values.
    Help help{state, system, messages, QStringLiteral("/opt/huemark")};
};

TEST_F(HelpTest, TheHelpFileFollowsTheLanguageAtEachSetHelpFile)
{
    help.SetHelpFile(&owner);
    EXPECT_EQ(help.helpFile(), u"/opt/huemark/HUEMARKEN.HLP");

    // Changing the language alone must not switch the file; the new language counts from the next
    // SetHelpFile.
    state.LanguageOffset = Language::Swedish;
    EXPECT_EQ(help.helpFile(), u"/opt/huemark/HUEMARKEN.HLP") << "changes only when set again";
    help.SetHelpFile(&owner);
    EXPECT_EQ(help.helpFile(), u"/opt/huemark/HUEMARK.HLP");
}

using Shown = FakeHelpSystem::Shown;

struct ProcedureCase
{
    const char *name;
    // A std::function can hold a pointer to a member function as well as a lambda, so HelpContext,
    // which needs a number, fits the same table as the procedures without arguments.
    std::function<void(Help &)> run;
    Shown shown;
    int topic;
};

// WithParamInterface adds the parameter to an existing fixture. TestWithParam would bring in a
// second Test base beside the one from HelpTest.
class HelpProcedureTest : public HelpTest, public ::testing::WithParamInterface<ProcedureCase>
{
};

TEST_P(HelpProcedureTest, ShowsItsPartOfTheHelpFileForTheOwner)
{
    help.SetHelpFile(&owner);
    GetParam().run(help);
    // Has to stop the test when nothing was called, because front on an empty vector is undefined.
    ASSERT_EQ(system.calls.size(), 1u);
    const FakeHelpSystem::Call &call = system.calls.front();
    EXPECT_EQ(call.what, GetParam().shown);
    EXPECT_EQ(call.owner, &owner);
    EXPECT_EQ(call.helpFile, u"/opt/huemark/HUEMARKEN.HLP");
    // The search opens the index without choosing an entry.
    EXPECT_EQ(call.keyword, QString());
    EXPECT_EQ(call.topic, GetParam().topic);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_P(HelpProcedureTest, AFailureIsReportedOnce)
{
    help.SetHelpFile(&owner);
    system.answer = false;
    GetParam().run(help);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().first, u"Error while loading Help File!");
    EXPECT_EQ(messages.shown.first().second, u"Error");
    // A failed request does not clear the file, so a later one can still use it.
    EXPECT_EQ(help.helpFile(), u"/opt/huemark/HUEMARKEN.HLP");
}

// Each row runs through both tests above, eight in all. Only HelpContext passes a topic on; the
// others are recorded with 0.
INSTANTIATE_TEST_SUITE_P(
    Procedures, HelpProcedureTest,
    ::testing::Values(ProcedureCase{"Contents", &Help::HelpContents, Shown::Contents, 0},
                      ProcedureCase{"Search", &Help::HelpSearch, Shown::Index, 0},
                      ProcedureCase{"HelpOnHelp", &Help::HelpOnHelp, Shown::HelpOnHelp, 0},
                      ProcedureCase{"Context", [](Help &help) { help.HelpContext(250); }, Shown::Topic, 250}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpTest, QuitClosesTheHelpAndSaysNothingWhenThatFails)
{
    help.SetHelpFile(&owner);
    system.answer = false;
    help.HelpQuit();
    // The request to close still reaches the system, exactly once; only its failure is kept quiet.
    EXPECT_EQ(system.shown(), std::vector<Shown>{Shown::Closed});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(HelpTopicTest, WindowsControlsAndMenuItemsCarryTheirNumbers)
{
    struct Expected
    {
        const char16_t *name;
        int context;
        int whatsThis;
    };
    // Picture1 is the one row whose two numbers differ, 6 and 7, so it would expose a mix-up of
    // the two lookups. Unlisted names give 0, and case matters: "mnuOm" has 6 but "mnuom" has 0.
    const Expected expected[] = {
        {u"frmMain", 10, 10},     {u"frmOm", 250, 250},       {u"lstColor", 4, 4},     {u"Picture1", 6, 7},
        {u"mnuArkiv", 1, 1},      {u"mnuAvsluta", 1, 1},      {u"mnuRun", 2, 2},       {u"mnuAlternativ", 3, 3},
        {u"mnuOverst", 3, 3},     {u"mnuSprak", 3, 3},        {u"mnuEng", 3, 3},       {u"mnuSve", 3, 3},
        {u"mnuHelp", 5, 5},       {u"mnuInnehall", 5, 5},     {u"mnuSok", 5, 5},       {u"mnuUseHelp", 5, 5},
        {u"mnuOm", 6, 6},         {u"streck", 0, 0},          {u"client", 0, 0},       {u"", 0, 0},
        {u"mnuom", 0, 0},
    };
    for (const Expected &item : expected) {
        EXPECT_EQ(HelpTopic::context(item.name), item.context) << QString::fromUtf16(item.name).toStdString();
        EXPECT_EQ(HelpTopic::whatsThis(item.name), item.whatsThis) << QString::fromUtf16(item.name).toStdString();
    }
    EXPECT_EQ(HelpTopic::pageId(250), u"huemark.topic.250");
}

} // namespace
} // namespace huemark
