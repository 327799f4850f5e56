/*
 * Builds the main window and links its parts: menu actions and signals from the history list call
 * into the pick, copy and help members. The constructor creates the menus, then the client area,
 * then runs the load step, which touches widgets from both. The language offset and the
 * always-on-top flag live in the shared ProgramState; the click handlers change it first and then
 * bring check marks, captions and stacking into line with it. Closing the window ends in one
 * unload step that quits help, saves the settings and terminates the program.
 */
#include "main_window/main_window.h"

#include "help/context_help.h"
#include "language/string_table.h"
#include "main_window/history_delegate.h"
#include "main_window/history_menu.h"
#include "main_window/history_view.h"
#include "main_window/menu_rows.h"
#include "main_window/qt_color_chooser.h"
#include "main_window/services.h"
#include "placement/about_box.h"
#include "placement/center_form.h"
#include "placement/set_on_top.h"
#include "platform/announcer.h"
#include "platform/menu_style.h"
#include "platform/terminator.h"
#include "platform/twips.h"
#include "platform/windowing.h"
#include "settings/end_settings.h"
#include "settings/program_state.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>

namespace huemark {

namespace {

// Returns the action it was given, so creating, naming and storing an item fit in one statement.
QAction *namedAction(QAction *action, const char *name)
{
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// A caption as it is read: without the access key's mark.
QString withoutAccessKey(QString caption)
{
    // The search resumes one past the removed mark, so the character right after it is kept even
    // when it is an ampersand itself. "A && &B" loses the mark at 2 and becomes "A & &B"; the
    // search goes on from 3, removes the mark at 4 and gives "A & B".
    for (qsizetype at = caption.indexOf(u'&'); at >= 0; at = caption.indexOf(u'&', at + 1))
        caption.remove(at, 1);
    return caption;
}

} // namespace

// Only references to state and services are kept, so both must outlive the window. The members
// initialise in the header's order: m_ownChooser before m_chooser, which may refer to it, and
// m_history before m_pick and m_copy, which are handed it.
MainWindow::MainWindow(ProgramState &state, Services &services, ColorChooser *chooser)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                               | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_state(state),
      m_services(services),
      m_ownChooser(chooser ? nullptr : std::make_unique<QtColorChooser>(this)),
      m_chooser(chooser ? *chooser : *m_ownChooser),
      m_pick(m_chooser, services.clipboard, m_history, services.store),
      m_copy(m_history, services.clipboard, services.timer),
      m_help(state, services.help, services.messages, services.programFolder)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(caption());
    buildMenus();
    buildClient();
    load();
}

MainWindow::~MainWindow() = default;

QSize MainWindow::clientSize()
{
    // A twip is 1/1440 inch, so at 96 pixels per inch this comes to 169 by 52 pixels.
    return twipsSize(2535, 780);
}

void MainWindow::buildMenus()
{
    // The captions come from the string table, in Language_Change at load.
    auto *arkiv = new QMenu(this);
    // A menu's title is the text of its menuAction, so storing that action is enough for
    // Language_Change to retitle the menu.
    mnuArkiv = namedAction(arkiv->menuAction(), "mnuArkiv");
    mnuAvsluta = namedAction(arkiv->addAction(QString()), "mnuAvsluta");

    // A command on the menu bar itself: it acts at once, without a submenu.
    mnuRun = namedAction(new QAction(this), "mnuRun");

    auto *alternativ = new QMenu(this);
    mnuAlternativ = namedAction(alternativ->menuAction(), "mnuAlternativ");
    mnuOverst = namedAction(alternativ->addAction(QString()), "mnuOverst");
    auto *sprak = alternativ->addMenu(QString());
    mnuSprak = namedAction(sprak->menuAction(), "mnuSprak");
    mnuEng = namedAction(sprak->addAction(QString()), "mnuEng");
    mnuSve = namedAction(sprak->addAction(QString()), "mnuSve");
    for (QAction *checkable : {mnuOverst, mnuEng, mnuSve})
        checkable->setCheckable(true);

    auto *help = new QMenu(this);
    mnuHelp = namedAction(help->menuAction(), "mnuHelp");
    mnuInnehall = namedAction(help->addAction(QString()), "mnuInnehall");
    mnuInnehall->setShortcut(QKeySequence(Qt::Key_F1));
    mnuSok = namedAction(help->addAction(QString()), "mnuSok");
    mnuUseHelp = namedAction(help->addAction(QString()), "mnuUseHelp");
    streck = namedAction(help->addSeparator(), "streck");
    mnuOm = namedAction(help->addAction(QString()), "mnuOm");

    // Screen readers name an open menu by its item's caption.
    for (QMenu *menu : {arkiv, alternativ, sprak, help}) {
        keepCheckBoxesVisible(menu);
        // Run once now and again whenever the menu's action changes, so the accessible name
        // follows each new caption. With the menu as context, the connection ends when the menu is
        // destroyed.
        const auto name = [menu] { menu->setAccessibleName(withoutAccessKey(menu->title())); };
        name();
        connect(menu->menuAction(), &QAction::changed, menu, name);
    }

    // The rows stay unbuilt while no width is set; load calls layoutFor once the captions are in
    // place.
    m_menuRows = new MenuRows(this);
    for (QAction *top : {mnuArkiv, mnuRun, mnuAlternativ, mnuHelp})
        m_menuRows->addAction(top);
    setMenuWidget(m_menuRows);
    // The window has a fixed size, so without this a caption change that adds a menu row would
    // take its height from the client area.
    connect(m_menuRows, &MenuRows::heightChanged, this, &MainWindow::fitToMenu);

    // Goes through closeEvent, the same way out as the title bar's close button.
    connect(mnuAvsluta, &QAction::triggered, this, &QWidget::close);
    connect(mnuRun, &QAction::triggered, this, [this] { m_pick.run(); });
    connect(mnuOverst, &QAction::triggered, this, &MainWindow::mnuOverst_Click);
    connect(mnuOm, &QAction::triggered, this, &MainWindow::mnuOm_Click);
    connect(mnuSve, &QAction::triggered, this, [this] { chooseLanguage(Language::Swedish); });
    connect(mnuEng, &QAction::triggered, this, [this] { chooseLanguage(Language::English); });
    connect(mnuInnehall, &QAction::triggered, this, [this] { m_help.HelpContents(); });
    connect(mnuSok, &QAction::triggered, this, [this] { m_help.HelpSearch(); });
    connect(mnuUseHelp, &QAction::triggered, this, [this] { m_help.HelpOnHelp(); });
    // F1 on a highlighted menu item, and Shift+F1 for What's This.
    new ContextHelp(
        this,
        [this](int topic) {
            // Only positive numbers are passed on as topics; 0 or a negative number opens the
            // contents.
            if (topic > 0)
                m_help.HelpContext(topic);
            else
                m_help.HelpContents();
        },
        [this] { return m_menuRows->currentItem(); });
}

void MainWindow::buildClient()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);

    // Both controls reach below the window's bottom edge, which cuts them off.
    lstColor = new HistoryView(client);
    lstColor->setObjectName(QStringLiteral("lstColor"));
    lstColor->setModel(&m_history);
    // Must follow setModel, which gives the view a fresh selection model and would replace this
    // one.
    lstColor->setSelectionModel(&m_history.selection());
    lstColor->setGeometry(twipsRect(0, 0, 1335, 840));
    connect(lstColor, &HistoryView::keyDown, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { m_copy.keyDown(key, modifiers); });
    lstColor->setItemDelegate(new HistoryDelegate(lstColor));
    auto *copyMenu = new HistoryMenu(m_history, m_copy, lstColor);
    connect(lstColor, &HistoryView::menuRequested, copyMenu, &HistoryMenu::popupFor);

    Picture1 = new QLabel(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A QLabel takes no focus by default. With TabFocus the Tab key reaches the picture, while a
    // click on it leaves the focus where it was.
    Picture1->setFocusPolicy(Qt::TabFocus);
    // Starts 15 twips inside the list's right edge and, as the later sibling, covers that strip.
    // 1320 + 1215 = 2535, exactly the client width.
    Picture1->setGeometry(twipsRect(1320, 0, 1215, 975));

    // A screen reader hears the new code after a pick and the receipt after
    // a copy, wherever the focus is and whatever is selected.
    m_announcer = new Announcer(client);
    // The signal comes after the insertion, so the new row can already be read. If several rows
    // arrive at once, only the first is spoken.
    connect(&m_history, &QAbstractItemModel::rowsInserted, m_announcer,
            [this](const QModelIndex &, int first) { m_announcer->say(m_history.text(first)); });
    connect(&m_history, &HistoryModel::receiptGiven, m_announcer,
            [this] { m_announcer->say(HistoryModel::ReceiptText); });

    setCentralWidget(client);
    setTabOrder(lstColor, Picture1);
    lstColor->setFocus();
    retranslate();
}

// Uses the client widgets and the announcer without null checks, so buildClient calls it only
// after creating them all.
void MainWindow::retranslate()
{
    centralWidget()->setAccessibleName(tr("History and picture"));
    lstColor->setAccessibleName(tr("Colour history"));
    Picture1->setAccessibleName(tr("Fireworks"));
    Picture1->setAccessibleDescription(tr("A decorative picture of two firework bursts"));
    m_announcer->setAccessibleName(tr("Notices"));
}

void MainWindow::changeEvent(QEvent *event)
{
    // Installing or removing the Swedish catalogues sends this.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void MainWindow::load()
{
    CenterForm(this);
    m_state.AlwaysOnTop = Settings::read(m_services.store, Settings::onTop());
    setWindowIcon(iconResource(QStringLiteral("icon1")));
    const bool swedish = Language::isSwedish(m_state.LanguageOffset);
    mnuSve->setChecked(swedish);
    mnuEng->setChecked(!swedish);
    // Nothing is needed when the flag is false: the item starts unchecked and the window starts
    // outside the topmost band.
    if (m_state.AlwaysOnTop) {
        mnuOverst->setChecked(true);
        SetOnTop(m_services.stacking, this, true);
    }
    Language_Change();
    Picture1->setPixmap(bitmapResource(QStringLiteral("fireworks"), devicePixelRatioF()));
    // Comes after Language_Change because the captions' widths decide how many rows the menu
    // needs.
    m_menuRows->layoutFor(clientSize().width());
    // heightChanged is emitted only when the height differs from before, so the first window size
    // is set here in any case.
    fitToMenu();
}

void MainWindow::Language_Change()
{
    const StringTable &table = StringTable::builtIn();
    // Every language shares one table: the offset selects the language's block and the base the
    // caption within it.
    const auto text = [&](int base) { return table.text(m_state.LanguageOffset + base); };
    mnuArkiv->setText(text(Text::Arkiv));
    mnuAvsluta->setText(text(Text::Avsluta));
    mnuRun->setText(text(Text::Run));
    mnuSprak->setText(text(Text::Sprak));
    mnuEng->setText(text(Text::English));
    mnuSve->setText(text(Text::Svenska));
    mnuHelp->setText(text(Text::Help));
    mnuInnehall->setText(text(Text::Contents));
    mnuSok->setText(text(Text::Search));
    mnuUseHelp->setText(text(Text::UsingHelp));
    mnuOm->setText(text(Text::About));
    mnuAlternativ->setText(text(Text::Alternativ));
    mnuOverst->setText(text(Text::AlwaysOnTop));
    // Qt's own dialogs follow the menus.
    m_translations.apply(m_state.LanguageOffset);
    m_help.SetHelpFile(this);
}

void MainWindow::chooseLanguage(qint16 offset)
{
    m_state.LanguageOffset = offset;
    // Clicking a checkable item has already toggled it, so choosing the current language again
    // unchecks it. Setting both marks restores the pair, and setChecked does not emit triggered,
    // so this handler is not re-entered.
    const bool swedish = Language::isSwedish(offset);
    (swedish ? mnuEng : mnuSve)->setChecked(false);
    (swedish ? mnuSve : mnuEng)->setChecked(true);
    Language_Change();
}

void MainWindow::mnuOverst_Click()
{
    // The state decides, not the check mark that the click has just toggled; the mark is then set
    // to match.
    m_state.AlwaysOnTop = !m_state.AlwaysOnTop;
    mnuOverst->setChecked(m_state.AlwaysOnTop);
    SetOnTop(m_services.stacking, this, m_state.AlwaysOnTop);
}

void MainWindow::mnuOm_Click()
{
    // Out of the topmost band while the box is open, or the box could
    // open underneath; the box puts it back when it closes.
    SetOnTop(m_services.stacking, this, false);
    AboutBox box(m_state, m_services.version, m_services.stacking, this);
    // exec runs its own event loop, so the main window can be closed while the box is open;
    // Form_Unload finds the box through this pointer. It is a QPointer and turns null when the box
    // goes out of scope.
    m_about = &box;
    box.exec();
}

void MainWindow::fitToMenu()
{
    // The client area keeps its size; the window grows with the menu's rows.
    setFixedSize(clientSize().width(), m_menuRows->height() + clientSize().height());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    Form_Unload();
}

void MainWindow::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the calls below, so that a further close event arriving during them returns at
    // once.
    m_unloaded = true;
    m_help.HelpQuit();
    if (m_about)
        m_about->close();
    // Saved before the terminator is called, while the state still holds the session's last
    // choices.
    saveEndSettings(m_services.store, m_state);
    m_services.terminator.terminate();
}

} // namespace huemark
