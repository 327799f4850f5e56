#pragma once

#include <QMainWindow>
#include <QUrl>

#include <memory>

class QAction;
class QHelpEngine;
class QHelpSearchQueryWidget;
class QHelpSearchResultWidget;
class QLabel;
class QLineEdit;
class QListView;
class QSplitter;
class QSortFilterProxyModel;
class QTabWidget;
class QTextBrowser;
class QToolButton;

namespace huemark {

// The help window: the pages of one help file, with its contents, its
// keyword index and a full-text search beside them. It is a window of its
// own, owned by the window it was opened for (a main window of its own to
// a screen reader, too), and speaks the language of its help file
// throughout, whatever the program switches to while it is open.
class HelpViewer final : public QMainWindow
{
    Q_OBJECT
public:
    enum class Tab { Contents, Index, Search };

    // engine: set up on the help file, which is registered in it; the viewer
    // takes it over.
    HelpViewer(std::unique_ptr<QHelpEngine> engine, const QString &helpFile, QWidget *owner);
    ~HelpViewer() override;

    QString helpFile() const { return m_helpFile; }

    // The page a help identifier names, or, when the file has none by that
    // identifier, its start page. False when the file has no page at all.
    bool showPage(const QString &id, Tab tab = Tab::Contents);
    // The keyword index, filtered by the keyword's first letters, with the
    // keyword field ready for typing.
    bool showIndex(const QString &keyword);

    QUrl page() const;
    QString pageTitle() const;
    Tab currentTab() const;
    QHelpEngine &engine() const { return *m_engine; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QUrl pageUrl(const QString &id) const;
    QUrl findStartPage() const;
    QUrl startPage() const { return m_startPage; }
    bool display(const QUrl &page, Tab tab);
    void open(const QUrl &url);
    void openKeyword(const QModelIndex &index);
    void filterKeywords(const QString &text);
    void moveInKeywords(int key);
    void selectInContents(QUrl url);
    void fitContents();
    void updateTitle(const QUrl &url);
    void retranslate();
    QWidget *buildContentsTab();
    QWidget *buildIndexTab();
    QWidget *buildSearchTab();
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::unique_ptr<QHelpEngine> m_engine;
    const QString m_helpFile;
    // The window's texts in the language of its help.
    class Texts;
    std::unique_ptr<Texts> m_texts;
    QUrl m_startPage;
    QTabWidget *m_tabs = nullptr;
    QSplitter *m_splitter = nullptr;
    QTextBrowser *m_page = nullptr;
    QToolButton *m_backButton = nullptr;
    QToolButton *m_forwardButton = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QLabel *m_keywordLabel = nullptr;
    QLineEdit *m_keyword = nullptr;
    QListView *m_keywords = nullptr;
    QSortFilterProxyModel *m_keywordFilter = nullptr;
    QHelpSearchQueryWidget *m_query = nullptr;
    QHelpSearchResultWidget *m_results = nullptr;
    QLabel *m_indexing = nullptr;
};

} // namespace huemark
