#include "help/help_viewer.h"

#include "help/help.h"
#include "help/help_cache.h"
#include "help/help_topics.h"
#include "help/logging.h"
#include "platform/windowing.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace huemark {

namespace {

// Shows the pages of a help file, and the pictures and style sheets they
// refer to, straight from the engine.
class HelpPage final : public QTextBrowser
{
public:
    HelpPage(QHelpEngine &engine, QWidget *parent) : QTextBrowser(parent), m_engine(engine) {}

    // Only what the open help file holds. Anything else a page names (a
    // local file, a device, a pipe, the web) would be read as the page
    // opens, without the reader asking: it shows as nothing. An empty
    // value, not an invalid one: for that the document would read local
    // files itself.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (m_namespace.isEmpty())
            m_namespace = m_engine.registeredDocumentations().value(0);
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!HelpCache::isOwnResource(url, m_namespace))
            return QByteArray();
        // The pages name the light sheet; on a dark palette the dark one
        // beside it takes its place, where the help has one.
        if (type == QTextDocument::StyleSheetResource && url.fileName() == LightSheet && isDark(palette())) {
            const QByteArray dark = m_engine.fileData(url.resolved(QUrl(DarkSheet)));
            if (!dark.isEmpty())
                return dark;
        }
        return m_engine.fileData(url);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        // A theme switched while the window is open: the page again, with
        // the sheet for the new palette.
        if (event->type() == QEvent::PaletteChange && !source().isEmpty() && isDark(palette()) != m_dark) {
            m_dark = isDark(palette());
            document()->clear();
            reload();
        }
        QTextBrowser::changeEvent(event);
    }

private:
    static constexpr QLatin1String LightSheet{"style.css"};
    static constexpr QLatin1String DarkSheet{"style-dark.css"};

    // Light text on a darker base.
    static bool isDark(const QPalette &palette)
    {
        return palette.color(QPalette::Text).lightness() > palette.color(QPalette::Base).lightness();
    }

    bool m_dark = isDark(palette());

    QHelpEngine &m_engine;
    QString m_namespace;
};

// The keyword index shows the keywords with a word that starts with the
// typed letters.
class KeywordFilter final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setPrefix(const QString &prefix)
    {
        m_prefix = prefix.trimmed();
        m_wordStart = QRegularExpression(QStringLiteral("(?:^|[^\\w])") + QRegularExpression::escape(m_prefix),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::UseUnicodePropertiesOption);
        invalidateFilter();
    }

    // The best entry for the prefix: the first that starts with it, else
    // the first with a word that does.
    QModelIndex best() const
    {
        for (int row = 0; row < rowCount(); ++row) {
            if (index(row, 0).data().toString().startsWith(m_prefix, Qt::CaseInsensitive))
                return index(row, 0);
        }
        return index(0, 0);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QString keyword = sourceModel()->index(row, 0, parent).data().toString();
        // Keywords that only name a page for the program have no text.
        if (keyword.isEmpty())
            return false;
        return m_prefix.isEmpty() || m_wordStart.match(keyword).hasMatch();
    }

private:
    QString m_prefix;
    QRegularExpression m_wordStart;
};

} // namespace

// The help window's texts in the language of its help file, whatever the
// program speaks meanwhile: a language switch leaves an open help window as
// it is, pages and all, until the next help command opens the other one.
// Installed for the window's life; it answers for the help window's own
// texts and those of Qt Help's widgets, which nothing else shows, and the
// program's catalogues hold none of them.
class HelpViewer::Texts final : public QTranslator
{
public:
    explicit Texts(bool swedish)
    {
        if (swedish && !m_swedish.load(QStringLiteral(":/translations/huemark_help_sv.qm")))
            qCWarning(lcHelp, "the help window's Swedish texts are missing; it speaks English");
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        static const QByteArrayList contexts{"huemark::HelpViewer", "QHelpSearchQueryWidget", "QHelpSearchResultWidget",
                                             "QResultWidget"};
        if (!contexts.contains(context))
            return {};
        const QString translated = m_swedish.translate(context, sourceText, disambiguation, n);
        return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
    }

    bool isEmpty() const override { return false; }

    // A key sequence's name in the window's language, such as "Alt+Vänster":
    // QKeySequence names keys in the program's language.
    QString keyName(QKeySequence::StandardKey key) const
    {
        QStringList parts = QKeySequence(key).toString(QKeySequence::PortableText).split(u'+');
        for (QString &part : parts) {
            const QString translated = m_swedish.translate("QShortcut", part.toUtf8().constData());
            if (!translated.isEmpty())
                part = translated;
        }
        return parts.join(u'+');
    }

private:
    QTranslator m_swedish;
};

HelpViewer::HelpViewer(std::unique_ptr<QHelpEngine> engine, const QString &helpFile, QWidget *owner)
    : QMainWindow(owner, Qt::Window),
      m_engine(std::move(engine)),
      m_helpFile(helpFile),
      m_texts(std::make_unique<Texts>(QFileInfo(helpFile).fileName() == HelpFile::Swedish))
{
    setObjectName(QStringLiteral("helpViewer"));
    // Before any of its widgets puts up a text.
    QCoreApplication::installTranslator(m_texts.get());

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("helpTabs"));
    m_tabs->addTab(buildContentsTab(), QString());
    m_tabs->addTab(buildIndexTab(), QString());
    m_tabs->addTab(buildSearchTab(), QString());

    m_page = new HelpPage(*m_engine, this);
    m_page->setObjectName(QStringLiteral("helpPage"));
    m_page->setOpenLinks(false);
    m_page->setFrameShape(QFrame::NoFrame);
    connect(m_page, &QTextBrowser::anchorClicked, this, &HelpViewer::open);
    // Qt 6.4 tells of a new page before source() says so: the signal's
    // own URL is the page now shown.
    connect(m_page, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        updateTitle(url);
        selectInContents(url);
    });

    m_back = new QAction(this);
    m_back->setShortcuts(QKeySequence::Back);
    m_back->setEnabled(false);
    connect(m_back, &QAction::triggered, m_page, &QTextBrowser::backward);
    connect(m_page, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    m_forward = new QAction(this);
    m_forward->setShortcuts(QKeySequence::Forward);
    m_forward->setEnabled(false);
    connect(m_forward, &QAction::triggered, m_page, &QTextBrowser::forward);
    connect(m_page, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    m_backButton = new QToolButton;
    m_backButton->setObjectName(QStringLiteral("helpBack"));
    m_backButton->setDefaultAction(m_back);
    m_backButton->setArrowType(Qt::LeftArrow);
    m_backButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_forwardButton = new QToolButton;
    m_forwardButton->setObjectName(QStringLiteral("helpForward"));
    m_forwardButton->setDefaultAction(m_forward);
    m_forwardButton->setArrowType(Qt::RightArrow);
    m_forwardButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto *pageSide = new QWidget;
    auto *pageLayout = new QVBoxLayout(pageSide);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_forwardButton);
    buttons->addStretch();
    pageLayout->addLayout(buttons);
    pageLayout->addWidget(m_page, 1);

    auto *splitter = m_splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("helpSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_tabs);
    splitter->addWidget(pageSide);
    splitter->setStretchFactor(1, 1);
    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    layout->addWidget(splitter);
    setCentralWidget(client);
    setTabOrder(m_tabs, m_backButton);
    setTabOrder(m_backButton, m_forwardButton);
    setTabOrder(m_forwardButton, m_page);

    // F1 in the help window explains the help window.
    auto *helpOnHelp = new QAction(this);
    helpOnHelp->setShortcut(QKeySequence::HelpContents);
    connect(helpOnHelp, &QAction::triggered, this,
            [this] { showPage(HelpTopic::HelpOnHelpPageId.toString(), currentTab()); });
    auto *zoomIn = new QAction(this);
    zoomIn->setShortcuts(QKeySequence::ZoomIn);
    connect(zoomIn, &QAction::triggered, m_page, [this] { m_page->zoomIn(); });
    auto *zoomOut = new QAction(this);
    zoomOut->setShortcuts(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, m_page, [this] { m_page->zoomOut(); });
    auto *close = new QAction(this);
    close->setShortcuts(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addActions({m_back, m_forward, helpOnHelp, zoomIn, zoomOut, close});

    m_startPage = findStartPage();
    retranslate();

    const QSize screen = owner && owner->screen() ? owner->screen()->availableSize() : QSize(1280, 1024);
    resize(qMin(800, screen.width() * 3 / 4), qMin(600, screen.height() * 3 / 4));
    splitter->setSizes({width() / 3, width() * 2 / 3});

    // Owned by its window, but placed and raised on its own: a window that
    // stayed above the small main window would hide it whenever they meet.
    create();
    if (QWindow *window = windowHandle())
        window->setTransientParent(nullptr);
}

HelpViewer::~HelpViewer()
{
    QCoreApplication::removeTranslator(m_texts.get());
    // The engine's widgets refer back to it: it goes first, while they are
    // still here.
    m_engine.reset();
}

QWidget *HelpViewer::buildContentsTab()
{
    QHelpContentWidget *contents = m_engine->contentWidget();
    contents->setObjectName(QStringLiteral("helpContents"));
    // Titles whole, never cut short: the column as wide as the titles it
    // shows, with a scroll bar when the pane is narrower.
    contents->header()->setStretchLastSection(false);
    contents->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // A click opens a page as Return does, not only a double click.
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpViewer::open);
    connect(contents, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (QHelpContentItem *item = m_engine->contentModel()->contentItemAt(index))
            open(item->url());
    });
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
        contents->expandToDepth(0);
        selectInContents(m_page->source());
        fitContents();
    });
    return contents;
}

void HelpViewer::fitContents()
{
    // The pane opens wide enough for the longest title, folded away or not,
    // while it takes no more than half the window; the splitter makes it
    // wider or narrower.
    QHelpContentWidget *contents = m_engine->contentWidget();
    const QAbstractItemModel *model = contents->model();
    int widest = 0;
    const std::function<void(const QModelIndex &, int)> measure = [&](const QModelIndex &parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            widest = qMax(widest, contents->sizeHintForIndex(index).width() + contents->indentation() * (depth + 1));
            measure(index, depth + 1);
        }
    };
    measure(QModelIndex(), 0);
    if (QLayout *layout = centralWidget()->layout())
        layout->activate();
    // A scroll bar may take its share of the width once more titles unfold.
    const QScrollBar *upDown = contents->verticalScrollBar();
    const int missing = widest + (upDown->isVisible() ? 0 : upDown->sizeHint().width()) - contents->viewport()->width();
    QList<int> sizes = m_splitter->sizes();
    if (missing <= 0 || sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = qMin(sizes[0] + missing, total / 2);
    sizes[1] = total - sizes[0];
    m_splitter->setSizes(sizes);
}

QWidget *HelpViewer::buildIndexTab()
{
    auto *tab = new QWidget;
    m_keywordLabel = new QLabel;
    m_keyword = new QLineEdit;
    m_keyword->setObjectName(QStringLiteral("helpKeyword"));
    m_keyword->setClearButtonEnabled(true);
    m_keyword->installEventFilter(this);
    m_keywordLabel->setBuddy(m_keyword);

    m_keywordFilter = new KeywordFilter(this);
    m_keywordFilter->setSourceModel(m_engine->indexModel());
    m_keywords = new QListView;
    m_keywords->setObjectName(QStringLiteral("helpKeywords"));
    m_keywords->setModel(m_keywordFilter);
    m_keywords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_keywords->setUniformItemSizes(true);
    connect(m_keywords, &QAbstractItemView::activated, this, &HelpViewer::openKeyword);
    connect(m_keywords, &QAbstractItemView::clicked, this, &HelpViewer::openKeyword);
    connect(m_keyword, &QLineEdit::textChanged, this, &HelpViewer::filterKeywords);
    connect(m_keyword, &QLineEdit::returnPressed, this, [this] { openKeyword(m_keywords->currentIndex()); });
    connect(m_engine->indexModel(), &QHelpIndexModel::indexCreated, this,
            [this] { filterKeywords(m_keyword->text()); });

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_keywordLabel);
    layout->addWidget(m_keyword);
    layout->addWidget(m_keywords, 1);
    return tab;
}

QWidget *HelpViewer::buildSearchTab()
{
    auto *tab = new QWidget;
    QHelpSearchEngine *search = m_engine->searchEngine();
    m_query = search->queryWidget();
    m_query->setObjectName(QStringLiteral("helpSearchQuery"));
    m_results = search->resultWidget();
    m_results->setObjectName(QStringLiteral("helpSearchResults"));
    m_indexing = new QLabel;
    m_indexing->setObjectName(QStringLiteral("helpIndexing"));
    m_indexing->setWordWrap(true);
    m_indexing->hide();

    connect(m_query, &QHelpSearchQueryWidget::search, search,
            [this, search] { search->search(m_query->searchInput()); });
    connect(m_results, &QHelpSearchResultWidget::requestShowLink, this, &HelpViewer::open);
    // The index of the words is built in the background; until it is there a
    // search would find nothing.
    connect(search, &QHelpSearchEngine::indexingStarted, this, [this] {
        m_query->setEnabled(false);
        m_indexing->show();
    });
    connect(search, &QHelpSearchEngine::indexingFinished, this, [this] {
        m_query->setEnabled(true);
        m_indexing->hide();
    });

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_query);
    layout->addWidget(m_indexing);
    layout->addWidget(m_results, 1);
    return tab;
}

QUrl HelpViewer::pageUrl(const QString &id) const
{
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(id);
    return links.isEmpty() ? QUrl() : links.first().url;
}

QUrl HelpViewer::findStartPage() const
{
    const QUrl contents = pageUrl(HelpTopic::ContentsPageId.toString());
    if (contents.isValid())
        return contents;
    // A help file without the start page still opens on one of its pages.
    for (const QString &ns : m_engine->registeredDocumentations()) {
        const QList<QUrl> pages = m_engine->files(ns, QString(), QStringLiteral("html"));
        if (!pages.isEmpty())
            return pages.first();
    }
    return QUrl();
}

bool HelpViewer::showPage(const QString &id, Tab tab)
{
    QUrl url = pageUrl(id);
    if (!url.isValid())
        url = startPage();
    return display(url, tab);
}

bool HelpViewer::showIndex(const QString &keyword)
{
    // A window that opens on the index still shows a page beside it.
    const QUrl url = page().isValid() ? page() : startPage();
    if (!display(url, Tab::Index))
        return false;
    m_keyword->setText(keyword);
    filterKeywords(keyword);
    m_keyword->selectAll();
    m_keyword->setFocus(Qt::OtherFocusReason);
    return true;
}

bool HelpViewer::display(const QUrl &url, Tab tab)
{
    if (!url.isValid())
        return false;
    if (url != m_page->source())
        m_page->setSource(url);
    m_tabs->setCurrentIndex(int(tab));
    // A modal dialog of the program (the colour dialog, the About box)
    // blocks every window but its own: help opened while one is up belongs
    // to it, so it can be read and used there and then.
    QWidget *modal = QApplication::activeModalWidget();
    if (QWindow *window = windowHandle())
        window->setTransientParent(modal && modal != this ? modal->windowHandle() : nullptr);
    bringToFront(this);
    if (tab == Tab::Contents)
        m_engine->contentWidget()->setFocus(Qt::OtherFocusReason);
    return true;
}

void HelpViewer::open(const QUrl &url)
{
    if (url.scheme() == u"qthelp") {
        m_page->setSource(url);
        return;
    }
    // Links out of the help go to the desktop's browser or mail program;
    // others (local files, other programs) nowhere.
    if (HelpCache::opensOutside(url))
        QDesktopServices::openUrl(url);
}

void HelpViewer::openKeyword(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString keyword = index.data().toString();
    const QList<QHelpLink> links = m_engine->documentsForKeyword(keyword);
    if (links.size() == 1) {
        open(links.first().url);
        return;
    }
    if (links.isEmpty())
        return;
    // One keyword, several pages: the reader chooses.
    QMenu choice(this);
    choice.setObjectName(QStringLiteral("helpKeywordPages"));
    choice.setAccessibleName(tr("Pages for %1").arg(keyword));
    for (const QHelpLink &link : links) {
        QAction *action = choice.addAction(link.title.isEmpty() ? link.url.fileName() : link.title);
        action->setData(link.url);
    }
    choice.setActiveAction(choice.actions().first());
    const QRect place = m_keywords->visualRect(m_keywords->currentIndex());
    if (QAction *chosen = choice.exec(m_keywords->viewport()->mapToGlobal(place.bottomLeft())))
        open(chosen->data().toUrl());
}

void HelpViewer::filterKeywords(const QString &text)
{
    auto *filter = static_cast<KeywordFilter *>(m_keywordFilter);
    filter->setPrefix(text);
    const QModelIndex best = filter->best();
    m_keywords->setCurrentIndex(best);
    if (best.isValid())
        m_keywords->scrollTo(best, QAbstractItemView::PositionAtTop);
}

bool HelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys in the keyword field move through the list below it,
    // so the hands stay on the typing.
    if (watched == m_keyword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(m_keywords, &copy);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void HelpViewer::selectInContents(QUrl url)
{
    QHelpContentWidget *contents = m_engine->contentWidget();
    url.setFragment(QString());
    const QModelIndex index = contents->indexOf(url);
    if (index.isValid()) {
        contents->setCurrentIndex(index);
        contents->scrollTo(index);
    }
}

QUrl HelpViewer::page() const
{
    return m_page->source();
}

QString HelpViewer::pageTitle() const
{
    return m_page->documentTitle();
}

HelpViewer::Tab HelpViewer::currentTab() const
{
    return Tab(m_tabs->currentIndex());
}

void HelpViewer::updateTitle(const QUrl &url)
{
    // Never the main window's title alone: a second copy of the program
    // brings forward the window titled so. The start page is the help
    // itself, and its title would only say so twice.
    const QString title = pageTitle().simplified();
    const bool startPage = url.adjusted(QUrl::RemoveFragment) == this->startPage().adjusted(QUrl::RemoveFragment);
    setWindowTitle(title.isEmpty() || startPage ? tr("Huemark Help") : tr("%1 – Huemark Help").arg(title));
}

void HelpViewer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void HelpViewer::retranslate()
{
    updateTitle(m_page->source());
    m_tabs->setTabText(int(Tab::Contents), tr("&Contents"));
    m_tabs->setTabText(int(Tab::Index), tr("&Index"));
    m_tabs->setTabText(int(Tab::Search), tr("&Search"));
    m_tabs->setAccessibleName(tr("Help sections"));
    m_engine->contentWidget()->setAccessibleName(tr("Table of contents"));
    m_keywordLabel->setText(tr("&Type the first letters of a word:"));
    m_keyword->setAccessibleName(tr("Keyword"));
    m_keywords->setAccessibleName(tr("Keywords"));
    m_back->setText(tr("&Back"));
    m_back->setToolTip(tr("Back (%1)").arg(m_texts->keyName(QKeySequence::Back)));
    m_forward->setText(tr("&Forward"));
    m_forward->setToolTip(tr("Forward (%1)").arg(m_texts->keyName(QKeySequence::Forward)));
    m_backButton->setAccessibleName(tr("Back"));
    m_forwardButton->setAccessibleName(tr("Forward"));
    m_page->setAccessibleName(tr("Help page"));
    m_indexing->setText(tr("Preparing the full-text search…"));

    // Qt's search widgets name their text only; their parts get names here.
    m_query->setAccessibleName(tr("Full-text search"));
    if (auto *field = m_query->findChild<QLineEdit *>())
        field->setAccessibleName(tr("Words to search for"));
    if (auto *button = m_query->findChild<QPushButton *>())
        button->setAccessibleName(tr("Search"));
    const QList<QToolButton *> history = m_query->findChildren<QToolButton *>();
    if (history.size() == 2) {
        history[0]->setAccessibleName(tr("Previous search"));
        history[1]->setAccessibleName(tr("Next search"));
    }
    m_results->setAccessibleName(tr("Search results"));
    if (auto *list = m_results->findChild<QTextBrowser *>())
        list->setAccessibleName(tr("Pages found"));
    const QList<QToolButton *> pages = m_results->findChildren<QToolButton *>();
    if (pages.size() == 4) {
        const QString names[] = {tr("First page of results"), tr("Previous page of results"),
                                 tr("Next page of results"), tr("Last page of results")};
        for (int i = 0; i < 4; ++i)
            pages[i]->setAccessibleName(names[i]);
    }
}

} // namespace huemark
