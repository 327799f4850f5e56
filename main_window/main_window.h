#pragma once

#include "help/help.h"
#include "main_window/color_pick.h"
#include "main_window/history_copy.h"
#include "main_window/history_model.h"
#include "language/qt_translations.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QMenu;

namespace huemark {

class AboutBox;
class Announcer;
class HistoryView;
class MenuRows;
struct ProgramState;
struct Services;

// The program's only lasting window: the menu, the history list of colour
// codes and a decorative picture. Closing it ends the program.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    // chooser: the colour dialog; the real one when null.
    MainWindow(ProgramState &state, Services &services, ColorChooser *chooser = nullptr);
    ~MainWindow() override;

    // The window's area below the menu, in pixels.
    static QSize clientSize();
    // The window's title, by which a second copy brings this one forward.
    static QString caption() { return QStringLiteral("Huemark"); }

    HistoryModel &history() { return m_history; }
    HistoryView *historyView() const { return lstColor; }
    MenuRows *menuRows() const { return m_menuRows; }

    // Puts the current language's texts on every menu item.
    void Language_Change();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildClient();
    // The names a screen reader gives the controls, in the current language.
    void retranslate();
    void load();
    void fitToMenu();
    void chooseLanguage(qint16 offset);
    void mnuOverst_Click();
    void mnuOm_Click();
    void Form_Unload();

    ProgramState &m_state;
    Services &m_services;
    std::unique_ptr<ColorChooser> m_ownChooser;
    ColorChooser &m_chooser;
    HistoryModel m_history;
    ColorPick m_pick;
    HistoryCopy m_copy;
    QtTranslations m_translations;
    Help m_help;

    QAction *mnuArkiv = nullptr, *mnuAvsluta = nullptr, *mnuRun = nullptr, *mnuAlternativ = nullptr,
            *mnuOverst = nullptr, *mnuSprak = nullptr, *mnuEng = nullptr, *mnuSve = nullptr, *mnuHelp = nullptr,
            *mnuInnehall = nullptr, *mnuSok = nullptr, *mnuUseHelp = nullptr, *streck = nullptr, *mnuOm = nullptr;
    MenuRows *m_menuRows = nullptr;
    HistoryView *lstColor = nullptr;
    QLabel *Picture1 = nullptr;
    Announcer *m_announcer = nullptr;
    QPointer<AboutBox> m_about;
    bool m_unloaded = false;
};

} // namespace huemark
