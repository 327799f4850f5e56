// The two compiled help files as the help viewer meets them: registered in
// a collection of their own, read through Qt Help, and every page parsed by
// the same HTML reader that QTextBrowser shows it with.

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <cctype>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

namespace {

// The compiled files lie in the program's folder of this build.
const QString ProgramDir = QStringLiteral(HUEMARK_PROGRAM_DIR);
const QString SourceDir = QStringLiteral(HUEMARK_HELP_SOURCE_DIR);
const QString VirtualFolder = QStringLiteral("huemark");
// An upper limit only: the waits for the contents and the index end as soon as the models are
// built.
constexpr int ModelPatienceMs = 30000;

// Holds pointers to string literals, so copies are cheap and stay valid for the whole run, also
// inside test parameters.
struct HelpLanguage
{
    const char *code; // the folder of its pages under help/content
    const char *fileName;
    // Also the host part of every qthelp address of this language, so it has to equal the
    // namespace compiled into the file.
    const char *nameSpace;
};

const HelpLanguage Swedish{"sv", "HUEMARK.HLP", "org.huemark.help.sv"};
const HelpLanguage English{"en", "HUEMARKEN.HLP", "org.huemark.help.en"};

// GoogleTest finds this by argument type and prints "sv" or "en" for the parameter instead of its
// raw bytes.
void PrintTo(const HelpLanguage &language, std::ostream *out)
{
    *out << language.code;
}

std::string languageName(const testing::TestParamInfo<HelpLanguage> &info)
{
    return info.param.code;
}

QString sourceFolder(const HelpLanguage &language)
{
    return SourceDir + u'/' + QLatin1String(language.code);
}

// A page without its anchor: "pick.html" for qthelp://…/huemark/pick.html#custom.
QString pageName(const QUrl &url)
{
    // The path of a QUrl leaves out the fragment, so taking the last section is enough:
    // about.html#about-box gives about.html.
    return url.path().section(u'/', -1);
}

// A page as QTextBrowser shows it. Resources (the style sheet) come from the
// help itself; every one asked for is noted, found or not.
class HelpPage final : public QTextDocument
{
public:
    // The engine and the address must be in place before setHtml, because parsing a page with a
    // style sheet calls loadResource at once. The call reaches the override below, as the members
    // are already built when the constructor's body runs.
    HelpPage(const QHelpEngineCore &engine, const QUrl &url, const QByteArray &html) : m_engine(engine), m_url(url)
    {
        setMetaInformation(QTextDocument::DocumentUrl, url.toString());
        setHtml(QString::fromUtf8(html));
    }

    QStringList missingResources() const { return m_missing; }
    QStringList outsideResources() const { return m_outside; }

    // Each target once, in the order of its first appearance; a link broken into several fragments
    // by formatting would otherwise be repeated.
    QStringList links() const
    {
        QStringList found;
        forEachFragment([&](const QTextFragment &fragment) {
            const QString href = fragment.charFormat().anchorHref();
            if (!href.isEmpty() && !found.contains(href))
                found.append(href);
        });
        return found;
    }

    QSet<QString> anchors() const
    {
        QSet<QString> found;
        forEachFragment([&](const QTextFragment &fragment) {
            for (const QString &name : fragment.charFormat().anchorNames())
                found.insert(name);
        });
        return found;
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        Q_UNUSED(type);
        // A relative name is taken from the page's own address: a style.css asked for by
        // …/huemark/pick.html becomes …/huemark/style.css. An absolute address keeps its scheme
        // and is sorted out by the next check.
        const QUrl url = m_url.resolved(name);
        if (url.scheme() != u"qthelp") {
            m_outside.append(name.toString());
            return {};
        }
        // Empty data stands for a missing file, so an empty file in the help is noted as missing
        // too.
        const QByteArray data = m_engine.fileData(url);
        if (data.isEmpty())
            m_missing.append(name.toString());
        return data;
    }

private:
    // Visits the fragments in document order, block by block. Links and anchors are character
    // formats, so both are collected from here.
    template<typename Visit>
    void forEachFragment(Visit visit) const
    {
        for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().isValid())
                    visit(it.fragment());
            }
        }
    }

    // Only a reference: a page must not outlive the HelpFile whose engine it reads from.
    const QHelpEngineCore &m_engine;
    QUrl m_url;
    QStringList m_missing;
    QStringList m_outside;
};

// The pages' words without what is not prose: code, file names and keys in
// <code>, and the program's texts that read the same in both languages.
QString prose(const QByteArray &html)
{
    // The shortest match, across line breaks: "<code>a</code> och <code>b</code>" leaves " och ",
    // where a greedy match would swallow the word between.
    static const QRegularExpression code(QStringLiteral("<code>.*?</code>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QString text = QString::fromUtf8(html);
    // Has to happen on the HTML, since the plain text made below no longer shows what stood inside
    // the tags.
    text.remove(code);
    QTextDocument document;
    document.setHtml(text);
    // Runs of white space become single spaces, so a fixed text that is broken over two source
    // lines is still found and removed.
    text = document.toPlainText().simplified();
    for (const char *fixed : {"Language selection", "Already running!", "Error while loading Help File!",
                              "The Huemark developers"})
        text.remove(QLatin1String(fixed));
    return text;
}

// Standard sets of strings, which GoogleTest can print element by element when a comparison fails.
std::set<std::string> toStd(const QSet<QString> &strings)
{
    std::set<std::string> result;
    for (const QString &string : strings)
        result.insert(string.toStdString());
    return result;
}

// Comparing joined lists puts all the names into the failure message; an empty list gives "",
// which the tests use to say that nothing was found.
std::string joined(const QStringList &strings)
{
    return strings.join(QStringLiteral(", ")).toStdString();
}

// The match is case-sensitive. The edges are spelled out instead of using \b, because a term may
// end in punctuation: in "Run! now" there is no \b between the exclamation mark and the space.
// With Unicode properties on, letters such as å count as part of a word.
bool containsWord(const QString &text, const QString &word)
{
    // Whole words only: "Om" is not in "Omslag", "Help" not in "Helpers".
    const QRegularExpression pattern(QStringLiteral("(^|[^\\w])%1($|[^\\w])").arg(QRegularExpression::escape(word)),
                                     QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

struct ContentsEntry
{
    QString title;
    QUrl url;
};

// The topic identifiers, the pages they open and the anchor on the page.
struct Topic
{
    const char *id;
    const char *page;
    // Empty when the identifier opens the page at its top; the expected address then has no
    // fragment.
    const char *anchor;
};

// Both the opening of each page and the exact set of declared identifiers are checked against this
// table. An identifier added to the project files needs a row here as well.
const Topic Topics[] = {
    {"huemark.topic.1", "file-menu.html", ""},
    {"huemark.topic.2", "pick.html", ""},
    {"huemark.topic.3", "options-menu.html", ""},
    {"huemark.topic.4", "history.html", ""},
    {"huemark.topic.5", "help-menu.html", ""},
    {"huemark.topic.6", "about.html", ""},
    {"huemark.topic.7", "picture.html", ""},
    {"huemark.topic.10", "main-window.html", ""},
    {"huemark.topic.250", "about.html", "about-box"},
    {"huemark.help-on-help", "using-help.html", ""},
    {"huemark.contents", "index.html", ""},
};

void PrintTo(const Topic &topic, std::ostream *out)
{
    *out << topic.id;
}

// Identifiers as the project files declare them, one set per language.
std::set<std::string> declaredIdentifiers(const HelpLanguage &language)
{
    // If the project file cannot be opened the set stays empty, and the comparison with the table
    // fails.
    QFile project(sourceFolder(language) + QStringLiteral("/huemark.qhp"));
    std::set<std::string> ids;
    if (!project.open(QIODevice::ReadOnly))
        return ids;
    QXmlStreamReader xml(&project);
    while (!xml.atEnd()) {
        // readNext moves the reader on, so it has to be evaluated on each round, before the name
        // is looked at. Malformed XML also ends the loop, with the identifiers found so far.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"keyword")
            continue;
        // A keyword without an id is an index entry only and is passed over.
        const QString id = xml.attributes().value(QStringLiteral("id")).toString();
        if (!id.isEmpty())
            ids.insert(id.toStdString());
    }
    return ids;
}

// One language's help file registered in a fresh collection, as the viewer
// registers it.
class HelpFile
{
public:
    explicit HelpFile(const HelpLanguage &language)
        : m_language(language),
          m_path(ProgramDir + u'/' + QLatin1String(language.fileName)),
          m_engine(m_folder.filePath(QStringLiteral("huemark.qhc")))
    {
        // Registering writes to the collection, so it has to be made writable before it is set up.
        m_engine.setReadOnly(false);
        m_setUp = m_engine.setupData();
        // Registration is tried only on a collection that was set up; either failure leaves
        // registered() false and error() with the engine's message.
        m_registered = m_setUp && m_engine.registerDocumentation(m_path);
    }

    bool registered() const { return m_registered; }
    QString error() const { return m_engine.error(); }
    QString path() const { return m_path; }
    QString nameSpace() const { return QLatin1String(m_language.nameSpace); }
    QHelpEngine &engine() { return m_engine; }

    QUrl url(const QString &page) const
    {
        return QUrl(QStringLiteral("qthelp://%1/%2/%3").arg(nameSpace(), VirtualFolder, page));
    }

    QByteArray data(const QUrl &url) const { return m_engine.fileData(url); }

    QList<QUrl> files() { return m_engine.files(nameSpace(), QString()); }

    QStringList pageNames()
    {
        QStringList names;
        for (const QUrl &file : files()) {
            if (file.path().endsWith(u".html"))
                names.append(pageName(file));
        }
        // A fixed order lets the lists of two languages be compared as they are, whatever order
        // the engine returns.
        names.sort();
        return names;
    }

    // The contents tree, flattened, as the contents tab gets it.
    QList<ContentsEntry> contents()
    {
        // Built in a thread of its own, which the engine may also start
        // and restart by itself after a registration.
        QHelpContentModel *model = m_engine.contentModel();
        model->createContents(QString());
        // Waiting this way keeps the event loop running, through which the thread's result reaches
        // the model. The row count is asked for too, as "not creating" is also true of a model
        // that has not been built. When time runs out the caller gets an empty list.
        if (!QTest::qWaitFor([&] { return !model->isCreatingContents() && model->rowCount() > 0; }, ModelPatienceMs))
            return {};
        QList<ContentsEntry> entries;
        // The lambda is handed itself as self because it cannot name itself, and the stated return
        // type is needed for the recursive call. A parent is added before its children, so the
        // list keeps the order of the tree.
        const auto walk = [&](auto &self, const QHelpContentItem *item) -> void {
            entries.append({item->title(), item->url()});
            for (int i = 0; i < item->childCount(); ++i)
                self(self, item->child(i));
        };
        for (int row = 0; row < model->rowCount(); ++row)
            walk(walk, model->contentItemAt(model->index(row, 0)));
        return entries;
    }

    // Every entry of the index tab.
    QStringList keywords() { return indexModel()->stringList(); }

    // What the index tab lists once the letters have been typed into it.
    QStringList keywordsFor(const QString &letters)
    {
        QHelpIndexModel *model = indexModel();
        // Filtering changes the engine's one index model. The list is copied out first and the
        // filter then cleared, so that a later keywords() call sees all entries again.
        model->filter(letters);
        const QStringList listed = model->stringList();
        model->filter(QString());
        return listed;
    }

    // Whether the page exists and, when asked for, holds the anchor.
    testing::AssertionResult opens(const QUrl &url)
    {
        const QByteArray html = data(url);
        if (html.isEmpty())
            return testing::AssertionFailure() << qPrintable(url.toString()) << " is not in the help";
        if (!url.hasFragment())
            return testing::AssertionSuccess();
        // The page is parsed only when an anchor is asked for; without one, finding its data is
        // enough.
        HelpPage page(m_engine, url, html);
        if (!page.anchors().contains(url.fragment()))
            return testing::AssertionFailure() << qPrintable(url.toString()) << ": no anchor \""
                                               << qPrintable(url.fragment()) << "\" on the page";
        return testing::AssertionSuccess();
    }

private:
    QHelpIndexModel *indexModel()
    {
        QHelpIndexModel *model = m_engine.indexModel();
        // The index is built once and then reused by keywords() and keywordsFor(). If the wait
        // runs out the flag stays false, so the next call starts the build again.
        if (!m_indexBuilt) {
            model->createIndex(QString());
            m_indexBuilt = QTest::qWaitFor([&] { return !model->isCreatingIndex() && model->rowCount() > 0; },
                                           ModelPatienceMs);
        }
        return model;
    }

    HelpLanguage m_language;
    QString m_path;
    // Declared before m_engine on purpose: the engine's constructor takes the collection's path
    // from this folder. Members are destroyed in reverse, so the engine lets go of the collection
    // before the folder is deleted.
    QTemporaryDir m_folder;
    QHelpEngine m_engine;
    bool m_setUp = false;
    bool m_registered = false;
    bool m_indexBuilt = false;
};

class HelpFileTest : public testing::TestWithParam<HelpLanguage>
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test's body from running, so the tests below need not ask
        // again whether the file was registered.
        ASSERT_TRUE(help.registered()) << qPrintable(help.path()) << ": " << qPrintable(help.error());
    }

    // Built anew for each test from its parameter, with a collection that holds this one file.
    HelpFile help{GetParam()};
};

TEST_P(HelpFileTest, RegistersUnderItsOwnNamespace)
{
    // Read from the compiled file itself, without a collection; the next line then checks what the
    // collection registered.
    EXPECT_EQ(QHelpEngineCore::namespaceName(help.path()).toStdString(), GetParam().nameSpace);
    EXPECT_EQ(joined(help.engine().registeredDocumentations()), GetParam().nameSpace);
}

TEST_P(HelpFileTest, EveryPageOfTheContentsHasItsTitleAndText)
{
    const QList<ContentsEntry> contents = help.contents();
    // Without this an empty tree would skip the loop and pass.
    ASSERT_FALSE(contents.isEmpty()) << "the contents tree is empty or was never built";

    QSet<QString> titles;
    for (const ContentsEntry &entry : contents) {
        SCOPED_TRACE(entry.url.toString().toStdString());
        const QByteArray html = help.data(entry.url);
        ASSERT_FALSE(html.isEmpty()) << "the contents lead to a page that is not in the help";

        HelpPage page(help.engine(), entry.url, html);
        const QString title = page.metaInformation(QTextDocument::DocumentTitle);
        // The viewer shows the page's own title in its title bar.
        EXPECT_EQ(title, entry.title) << "the page's title and its title in the contents differ";
        // Titles are gathered over the whole tree, so two entries that lead to the same page are
        // reported here as well.
        EXPECT_FALSE(titles.contains(title)) << "two pages share the title " << qPrintable(title);
        titles.insert(title);
        // A coarse lower limit on the visible characters, to catch pages that hold little beyond
        // their heading.
        EXPECT_GT(page.toPlainText().simplified().size(), 200) << "hardly anything on the page";
        EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\">").arg(QLatin1String(GetParam().code)).toUtf8()))
            << "the page does not say its language";
    }
}

TEST_P(HelpFileTest, EveryPageIsInTheContentsAndEverySourceFileInTheHelp)
{
    // Names without anchors, so a contents entry for pick.html#custom counts as reaching
    // pick.html.
    QSet<QString> inContents;
    for (const ContentsEntry &entry : help.contents())
        inContents.insert(pageName(entry.url));
    for (const QString &page : help.pageNames())
        EXPECT_TRUE(inContents.contains(page)) << qPrintable(page) << " cannot be reached from the contents";

    QSet<QString> inHelp;
    for (const QUrl &file : help.files())
        inHelp.insert(pageName(file));
    const QDir sources(sourceFolder(GetParam()));
    for (const QString &file : sources.entryList(QDir::Files)) {
        // The project file tells the help generator what to pack and is not a page of the help.
        if (file == u"huemark.qhp")
            continue;
        EXPECT_TRUE(inHelp.contains(file)) << qPrintable(file) << " is left out of the project's files";
    }
}

TEST_P(HelpFileTest, EveryLinkLeadsToAPageAndAnchorOfTheHelp)
{
    const QStringList pages = help.pageNames();
    ASSERT_FALSE(pages.isEmpty());
    for (const QString &name : pages) {
        SCOPED_TRACE(name.toStdString());
        const QUrl url = help.url(name);
        const QByteArray html = help.data(url);
        HelpPage page(help.engine(), url, html);

        // Both lists were filled while the constructor parsed the page, so they can be read
        // without showing it.
        EXPECT_EQ(joined(page.missingResources()), "") << "resources the help does not have";
        EXPECT_EQ(joined(page.outsideResources()), "") << "resources from outside the help";
        EXPECT_FALSE(html.contains("<script")) << "pages carry no scripts";
        for (const QString &link : page.links()) {
            SCOPED_TRACE(link.toStdString());
            EXPECT_TRUE(QUrl(link).isRelative()) << "links stay inside the help";
            // Resolving against the page's address covers links within the page: "#custom" on
            // pick.html becomes pick.html#custom, and opens() then looks for that anchor.
            EXPECT_TRUE(help.opens(url.resolved(QUrl(link))));
        }
    }
}

TEST_P(HelpFileTest, EveryIndexEntryOpensAPage)
{
    const QStringList keywords = help.keywords();
    // A floor for a usable index, which also makes sure that the loop has something to check.
    ASSERT_GT(keywords.size(), 50) << "too few index entries to find things by";
    for (const QString &keyword : keywords) {
        SCOPED_TRACE(keyword.toStdString());
        const QList<QHelpLink> links = help.engine().documentsForKeyword(keyword, QString());
        ASSERT_FALSE(links.isEmpty());
        for (const QHelpLink &link : links)
            EXPECT_TRUE(help.opens(link.url));
    }
}

// "Language" and "language" side by side are one entry twice over: the
// index lists each word once, in one spelling.
TEST_P(HelpFileTest, NoTwoIndexEntriesDifferOnlyByCase)
{
    std::map<QString, QString> seen;
    for (const QString &keyword : help.keywords()) {
        // emplace keeps the first spelling. After "Language", the word "language" has the same
        // folded key but a different value, and fails; the same spelling listed again passes.
        const auto [at, added] = seen.emplace(keyword.toCaseFolded(), keyword);
        EXPECT_TRUE(added || at->second == keyword) << qPrintable(at->second) << " and " << qPrintable(keyword);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpFileTest, testing::Values(Swedish, English), languageName);

// The identifiers the program's windows, controls and menu items ask for.
class TopicTest : public testing::TestWithParam<std::tuple<HelpLanguage, Topic>>
{
};

// Runs for each pairing of the two languages with the eleven topics, 22 cases, each with a freshly
// registered help file.
TEST_P(TopicTest, OpensItsPage)
{
    const auto &[language, topic] = GetParam();
    HelpFile help(language);
    ASSERT_TRUE(help.registered()) << qPrintable(help.error());

    const QList<QHelpLink> links = help.engine().documentsForIdentifier(QLatin1String(topic.id));
    // Has to stop the test when it fails, since first() below needs a list that is not empty.
    ASSERT_EQ(links.size(), 1) << "one page per identifier";
    QUrl expected = help.url(QLatin1String(topic.page));
    // True when the anchor's first character is not the closing zero. For huemark.topic.250 the
    // expected address ends in about.html#about-box; most rows expect no fragment.
    if (*topic.anchor)
        expected.setFragment(QLatin1String(topic.anchor));
    EXPECT_EQ(links.first().url, expected);
    EXPECT_FALSE(links.first().title.isEmpty());
    EXPECT_TRUE(help.opens(links.first().url));
}

// Test names may hold letters, digits and underscores only.
std::string testName(std::string name)
{
    for (char &c : name) {
        // The cast matters for UTF-8 text: isalnum is undefined for negative values, which bytes
        // above 127 have where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

std::string topicName(const testing::TestParamInfo<std::tuple<HelpLanguage, Topic>> &info)
{
    // The language comes first to keep the names unique, as each topic occurs once per language:
    // sv_huemark_topic_1 and en_huemark_topic_1.
    return testName(std::string(std::get<0>(info.param).code) + '_' + std::get<1>(info.param).id);
}

INSTANTIATE_TEST_SUITE_P(Identifiers, TopicTest,
                         testing::Combine(testing::Values(Swedish, English), testing::ValuesIn(Topics)), topicName);

TEST(HelpFilesTest, DeclareExactlyTheProgramsIdentifiers)
{
    std::set<std::string> expected;
    // Sets are compared for equality, so an identifier missing from a project file fails just as
    // one that is not in the table.
    for (const Topic &topic : Topics)
        expected.insert(topic.id);
    EXPECT_EQ(declaredIdentifiers(Swedish), expected);
    EXPECT_EQ(declaredIdentifiers(English), expected);
}

TEST(HelpFilesTest, BothLanguagesHaveTheSamePagesWithTheSameAnchors)
{
    HelpFile swedish(Swedish);
    HelpFile english(English);
    ASSERT_TRUE(swedish.registered()) << qPrintable(swedish.error());
    ASSERT_TRUE(english.registered()) << qPrintable(english.error());

    const QStringList pages = swedish.pageNames();
    // Once the lists are known to be equal, the Swedish names can stand for both languages in the
    // loop.
    ASSERT_EQ(joined(pages), joined(english.pageNames()));
    for (const QString &name : pages) {
        SCOPED_TRACE(name.toStdString());
        const QUrl sv = swedish.url(name);
        const QUrl en = english.url(name);
        EXPECT_EQ(toStd(HelpPage(swedish.engine(), sv, swedish.data(sv)).anchors()),
                  toStd(HelpPage(english.engine(), en, english.data(en)).anchors()));
    }
}

// The same thing named in the two languages, as the program shows it, and
// the page that must name it. A text the program shows the same in both
// languages is in both.
struct Term
{
    const char *page;
    const char *swedish;
    // Also the source of the test's name, so no two rows may have English texts that testName
    // turns into the same name.
    const char *english;
};

void PrintTo(const Term &term, std::ostream *out)
{
    *out << term.english;
}

const Term Terms[] = {
    {"file-menu.html", "Arkiv", "File"},
    {"file-menu.html", "Avsluta", "Exit"},
    {"pick.html", "Kör!", "Run!"},
    {"options-menu.html", "Alternativ", "Options"},
    {"always-on-top.html", "Alltid överst", "Always on top"},
    {"language.html", "Språk", "Language"},
    {"help-menu.html", "Hjälp", "Help"},
    {"help-menu.html", "Innehåll", "Contents"},
    {"help-menu.html", "Sök hjälp om..", "Search for help on.."},
    {"using-help.html", "Använda hjälp", "Using Help"},
    {"about.html", "Om", "About"},
    {"clipboard.html", "urklipp", "clipboard"},
    {"pick.html", "Välj färg", "Select Color"},
    {"pick.html", "Lägg till i anpassade färger", "Add to Custom Colors"},
    {"pick.html", "Avbryt", "Cancel"},
    {"history.html", "Kopierad", "Kopierad"},
    {"history.html", "Kopiera", "Copy"},
    {"history.html", "gemener", "lower case"},
    {"history.html", "underkänd", "fails"},
    {"second-copy.html", "Already running!", "Already running!"},
    {"language.html", "Language selection", "Language selection"},
    {"using-help.html", "Error while loading Help File!", "Error while loading Help File!"},
};

class TermTest : public testing::TestWithParam<Term>
{
protected:
    // Reads all pages of both languages once, as each term searches all of them. The map holds
    // copies of the data, so each HelpFile can go at the end of its round. A file that did not
    // register yields no pages, and the assertion in the test then fails.
    static void SetUpTestSuite()
    {
        for (const HelpLanguage *language : {&Swedish, &English}) {
            HelpFile help(*language);
            for (const QString &name : help.pageNames())
                s_pages[language->code][name] = help.data(help.url(name));
        }
    }

    // First by language code, then by page name.
    static std::map<std::string, std::map<QString, QByteArray>> s_pages;
};

std::map<std::string, std::map<QString, QByteArray>> TermTest::s_pages;

// Two checks with different reach: the named page must hold its own language's text, and no page
// of either language may use the other's word in its prose.
TEST_P(TermTest, EachLanguageUsesItsOwnWord)
{
    const Term &term = GetParam();
    const QString swedish = QString::fromUtf8(term.swedish);
    const QString english = QString::fromUtf8(term.english);
    auto &sv = s_pages["sv"];
    auto &en = s_pages["en"];
    // Checked before the lookups with [] below, which would quietly add an empty page for a name
    // that is missing.
    ASSERT_TRUE(sv.count(QLatin1String(term.page)) && en.count(QLatin1String(term.page)));

    // The program's exact text, not cut down to prose: fixed texts count here.
    const auto pageText = [](const QByteArray &html) {
        QTextDocument document;
        document.setHtml(QString::fromUtf8(html));
        return document.toPlainText().simplified();
    };
    // A plain search for the text, so it may be part of a longer word here, unlike in the search
    // for foreign words further down.
    EXPECT_TRUE(pageText(sv[QLatin1String(term.page)]).contains(swedish)) << "the Swedish page lacks " << term.swedish;
    EXPECT_TRUE(pageText(en[QLatin1String(term.page)]).contains(english)) << "the English page lacks " << term.english;
    // A text such as "Kopierad" belongs in both languages, so looking for it as a foreign word
    // would always fail.
    if (swedish == english)
        return;

    // Searched in the prose only: "Language selection" is taken out first, so a Swedish page may
    // quote that title without failing the term "Language".
    for (const auto &[name, html] : sv)
        EXPECT_FALSE(containsWord(prose(html), english)) << qPrintable(name) << " (Swedish) says " << term.english;
    for (const auto &[name, html] : en)
        EXPECT_FALSE(containsWord(prose(html), swedish)) << qPrintable(name) << " (English) says " << term.swedish;
}

INSTANTIATE_TEST_SUITE_P(Terms, TermTest, testing::ValuesIn(Terms),
                         [](const testing::TestParamInfo<Term> &info) { return testName(info.param.english); });

TEST(HelpFilesTest, IndexFindsWhatPeopleTypeByItsFirstLetters)
{
    // Language, the letters typed into the index, and the page that must be
    // among the entries it then lists.
    const struct
    {
        const HelpLanguage &language;
        const char *typed;
        const char *page;
    } cases[] = {
        {Swedish, "färg", "pick.html"},
        {Swedish, "urk", "clipboard.html"},
        {Swedish, "anpa", "pick.html"},
        {Swedish, "Ctrl+C", "history.html"},
        {Swedish, "Kop", "history.html"},
        {Swedish, "språ", "language.html"},
        {Swedish, "allt", "always-on-top.html"},
        {Swedish, "inställn", "settings.html"},
        {Swedish, "tangent", "keyboard.html"},
        {Swedish, "Error", "using-help.html"},
        {Swedish, "Already", "second-copy.html"},
        {English, "colo", "pick.html"},
        {English, "clip", "clipboard.html"},
        {English, "custom", "pick.html"},
        {English, "Ctrl+C", "history.html"},
        {English, "Kop", "history.html"},
        {English, "lang", "language.html"},
        {English, "always", "always-on-top.html"},
        {English, "sett", "settings.html"},
        {English, "keyb", "keyboard.html"},
        {English, "Error", "using-help.html"},
        {English, "Already", "second-copy.html"},
    };
    // One help file per language, made when a case first needs it, so the index is built twice in
    // all and not once per case.
    std::map<std::string, std::unique_ptr<HelpFile>> files;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language.code) + ": " + c.typed);
        // A reference to the map's slot, so the file created below stays in the map for the later
        // cases.
        auto &help = files[c.language.code];
        if (!help)
            help = std::make_unique<HelpFile>(c.language);
        ASSERT_TRUE(help->registered());

        QStringList pages;
        const QString typed = QString::fromUtf8(c.typed);
        for (const QString &keyword : help->keywordsFor(typed)) {
            // The filtered list can also hold entries with the letters further in. Only those that
            // begin with them count, whatever their case: "colo" accepts "Colour" but not "Custom
            // colours".
            if (!keyword.startsWith(typed, Qt::CaseInsensitive))
                continue;
            // One entry may lead to several pages, and a page may be collected more than once; the
            // check only asks whether the wanted page is among them.
            for (const QHelpLink &link : help->engine().documentsForKeyword(keyword, QString()))
                pages.append(pageName(link.url));
        }
        EXPECT_TRUE(pages.contains(QLatin1String(c.page))) << "found only " << qPrintable(pages.join(u", "));
    }
}

} // namespace
