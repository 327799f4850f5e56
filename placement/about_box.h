#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace huemark {

class WindowStacking;
struct ProgramState;
struct VersionInfo;

// Shows the program's icon and version information. Opened modally from
// the main window, which stays out of the topmost band meanwhile; closing
// the box puts it back when the program keeps it on top. Only OK (Enter,
// Space) and the close box close it; Escape does not.
class AboutBox final : public QDialog
{
    Q_OBJECT
public:
    AboutBox(ProgramState &state, const VersionInfo &version, WindowStacking &stacking, QWidget *mainWindow);

    // The client area as designed; longer texts make it taller.
    static QSize designedClientSize();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load(const VersionInfo &version);
    void fitTexts();
    void Form_Unload();

    ProgramState &m_state;
    WindowStacking &m_stacking;
    QWidget *m_mainWindow;
    QLabel *imgAppIcon;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QPushButton *Command1;
    QFrame *Line1;
    QLabel *lblCopyright;
    bool m_unloaded = false;
};

} // namespace huemark
