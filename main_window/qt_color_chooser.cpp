#include "main_window/qt_color_chooser.h"

#include "main_window/color_notation.h"
#include "main_window/portal_color_picker.h"
#include "main_window/screen_pick.h"
#include "platform/announcer.h"
#include "platform/window_system.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>

#include <utility>

namespace huemark {

namespace {

QColor toQColor(Rgb color)
{
    return QColor(color.red, color.green, color.blue);
}

Rgb toRgb(const QColor &color)
{
    return Rgb{std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue())};
}

void sendKeys(QWidget *widget, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
    }
}

// "Add to Custom Colors" writes to the custom cell the dialog's cursor last
// stood on, and one further after each add; a new dialog starts at the
// first. Qt offers no call for it, so the cursor walks there by the keys
// its grid answers to. It must move at least once for the dialog to take
// notice, hence the step right first.
void moveCustomCursorHome(QColorDialog *dialog)
{
    QList<QWidget *> grids;
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (child->inherits("QWellArray"))
            grids.append(child);
    }
    // The basic colours come first, the custom ones second.
    if (grids.size() != 2)
        return;
    QWidget *custom = grids[1];
    sendKeys(custom, Qt::Key_Right, 1);
    sendKeys(custom, Qt::Key_Left, CustomColors::SlotCount / 2);
    sendKeys(custom, Qt::Key_Up, 2);
}

QString text(const char *source)
{
    return QCoreApplication::translate("huemark::QtColorChooser", source);
}

// The text Qt's button carries, in the interface's language.
QString pickScreenColorText()
{
    return QColorDialog::tr("&Pick Screen Color");
}

// Qt's own "Pick Screen Color", where Qt offers one (not natively on
// Wayland).
QPushButton *qtPickButton(QColorDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == pickScreenColorText())
            return button;
    }
    return nullptr;
}

// The box of the layout tree that holds the widget.
QBoxLayout *boxHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(layout); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *box = boxHolding(layout->itemAt(i)->layout(), widget))
            return box;
    }
    return nullptr;
}

std::unique_ptr<ScreenColorPicker> desktopScreenPicker()
{
    if (onWaylandDesktop(windowSystem()))
        return std::make_unique<PortalColorPicker>();
    return nullptr;
}

// Two lines, as Qt's own line under the button has while it picks, so
// that the dialog keeps its size.
const QString NoNote = QStringLiteral("\n");
// A caption as it is read: without the access key's mark.
QString withoutAccessKey(QString caption)
{
    return caption.remove(u'&');
}

QList<QWidget *> partsOfKind(QColorDialog *dialog, const char *className)
{
    QList<QWidget *> parts;
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (child->inherits(className))
            parts.append(child);
    }
    return parts;
}

void name(QWidget *part, const QString &name, const QString &description)
{
    part->setAccessibleName(name);
    part->setAccessibleDescription(description);
}

// Qt's dialog names its buttons and fields, by their labels, but not the
// parts it draws itself: they get names and descriptions here, in the
// language of its labels, which follow the interface's. The grids take
// the names of the labels above them.
void nameTheDrawnParts(QColorDialog *dialog)
{
    for (QWidget *square : partsOfKind(dialog, "QColorPicker"))
        name(square, text("Hue and saturation"),
             text("Left to right the hue, bottom to top the saturation; the mouse chooses here, the fields beside "
                  "it take the same colour typed"));
    for (QWidget *slider : partsOfKind(dialog, "QColorLuminancePicker"))
        name(slider, text("Brightness"),
             text("Top the brightest, bottom black; the mouse chooses here, the field %1 takes it typed")
                 .arg(withoutAccessKey(QColorDialog::tr("&Val:")).remove(u':')));
    for (QWidget *preview : partsOfKind(dialog, "QColorShowLabel"))
        name(preview, text("Chosen colour"), colorCode(toRgb(dialog->currentColor())));
    const QList<QWidget *> grids = partsOfKind(dialog, "QWellArray");
    if (grids.size() == 2) {
        name(grids[0], withoutAccessKey(QColorDialog::tr("&Basic colors")),
             text("48 colours in 6 rows of 8; the arrow keys move, Space chooses"));
        name(grids[1], withoutAccessKey(QColorDialog::tr("&Custom colors")),
             text("16 colours of your own in 2 rows of 8; the arrow keys move, Space chooses"));
    }
}

// Qt's colour grids tell nobody which swatch has the cursor: they keep it
// to themselves and draw it. They do signal each move, and the dialog
// says which colour each swatch holds, so a screen reader is told the
// swatch's colour and place as the cursor comes to it, and as the grid
// takes the focus.
class SwatchReader final : public QObject
{
    Q_OBJECT
public:
    enum class Grid { Basic, Custom };

    SwatchReader(QWidget *grid, Grid kind, Announcer &announcer)
        : QObject(grid), m_grid(grid), m_kind(kind), m_announcer(announcer)
    {
        const QMetaObject *meta = grid->metaObject();
        const int moved = meta->indexOfSignal("currentChanged(int,int)");
        if (moved >= 0)
            QObject::connect(grid, meta->method(moved), this, metaObject()->method(metaObject()->indexOfSlot("moved(int,int)")));
        grid->installEventFilter(this);
    }

private slots:
    void moved(int row, int column)
    {
        m_row = row;
        m_column = column;
        if (m_grid->hasFocus())
            say();
    }

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_grid && event->type() == QEvent::FocusIn)
            say();
        // Coming back to the grid, the swatch is said again.
        if (watched == m_grid && event->type() == QEvent::FocusOut)
            m_said = {-1, -1};
        return QObject::eventFilter(watched, event);
    }

    void say()
    {
        // Once for each swatch the cursor comes to: the grid tells of the
        // same place again as it takes the focus.
        if (m_said == std::pair{m_row, m_column})
            return;
        m_said = {m_row, m_column};
        const int rows = m_kind == Grid::Basic ? 6 : 2;
        // The grids hold their colours column by column.
        const int index = m_column * rows + m_row;
        const QColor color = m_kind == Grid::Basic ? QColorDialog::standardColor(index) : QColorDialog::customColor(index);
        m_announcer.say(text("%1, row %2, column %3").arg(colorCode(toRgb(color))).arg(m_row + 1).arg(m_column + 1));
    }

    QWidget *m_grid;
    const Grid m_kind;
    Announcer &m_announcer;
    int m_row = 0;
    int m_column = 0;
    std::pair<int, int> m_said{-1, -1};
};

} // namespace

QtColorChooser::QtColorChooser(QWidget *owner)
    : m_owner(owner), m_ownPicker(desktopScreenPicker()), m_picker(m_ownPicker.get())
{
}

QtColorChooser::QtColorChooser(QWidget *owner, ScreenColorPicker *screenPicker)
    : m_owner(owner), m_picker(screenPicker)
{
}

QtColorChooser::~QtColorChooser()
{
    if (m_picker)
        m_picker->cancel();
}

void QtColorChooser::takeOverScreenPick()
{
    m_pickButton = qtPickButton(m_dialog);
    if (m_pickButton) {
        // Through XWayland Qt offers its own, which reads the rootless X
        // server's black. The line below it is Qt's too.
        QObject::disconnect(m_pickButton, nullptr, m_dialog, nullptr);
        QBoxLayout *box = boxHolding(m_dialog->layout(), m_pickButton);
        if (QLayoutItem *next = box ? box->itemAt(box->indexOf(m_pickButton) + 1) : nullptr)
            m_pickNote = qobject_cast<QLabel *>(next->widget());
    } else {
        // Natively on Wayland Qt leaves it out: in its place, below the
        // basic colours.
        QList<QWidget *> grids;
        for (QWidget *child : m_dialog->findChildren<QWidget *>()) {
            if (child->inherits("QWellArray"))
                grids.append(child);
        }
        QBoxLayout *box = grids.isEmpty() ? nullptr : boxHolding(m_dialog->layout(), grids.first());
        if (!box)
            return;
        const int at = box->indexOf(grids.first()) + 1;
        m_pickButton = new QPushButton(m_dialog);
        box->insertWidget(at, m_pickButton);
        QWidget::setTabOrder(grids.first(), m_pickButton);
    }
    if (!m_pickNote) {
        m_pickNote = new QLabel(m_dialog);
        if (QBoxLayout *box = boxHolding(m_dialog->layout(), m_pickButton))
            box->insertWidget(box->indexOf(m_pickButton) + 1, m_pickNote);
    }
    m_pickButton->setObjectName(QStringLiteral("pickScreenColor"));
    m_pickNote->setObjectName(QStringLiteral("pickScreenColorNote"));
    QObject::connect(m_pickButton, &QPushButton::clicked, m_dialog, [this] { startScreenPick(); });
    QObject::connect(m_picker, &ScreenColorPicker::picked, m_dialog, [this](const ScreenPick &pick) { screenPicked(pick); });
    QObject::connect(m_picker, &ScreenColorPicker::availabilityChanged, m_dialog,
                     [this] { showScreenPickAvailability(); });
    // Whatever ends the dialog ends the desktop's picker with it.
    QObject::connect(m_dialog, &QDialog::finished, m_picker, &ScreenColorPicker::cancel);
}

void QtColorChooser::startScreenPick()
{
    // The dialog's own window names it to the desktop where it can.
    if (!m_picker->pick(portalParentWindow(windowSystem(), m_dialog->winId())))
        return;
    tellScreenPick(text("Click a colour on the screen\nPress Esc to cancel"));
}

void QtColorChooser::screenPicked(const ScreenPick &pick)
{
    switch (pick.outcome) {
    case ScreenPick::Outcome::Picked:
        // As Qt's own pick sets it: the colour square, the spin boxes and
        // the HTML field follow, and a basic or custom colour of the same
        // value is selected.
        m_dialog->setCurrentColor(QColor(pick.color.red, pick.color.green, pick.color.blue));
        tellScreenPick(NoNote);
        return;
    case ScreenPick::Outcome::Cancelled:
        tellScreenPick(NoNote);
        return;
    case ScreenPick::Outcome::Failed:
        tellScreenPick(text("The desktop could not\npick a colour"));
        return;
    }
}

void QtColorChooser::showScreenPickAvailability()
{
    const bool unavailable = m_picker->availability() == ScreenColorPicker::Availability::Unavailable;
    m_pickButton->setEnabled(!unavailable);
    m_pickButton->setToolTip(unavailable ? text("This desktop offers no screen pick: it needs xdg-desktop-portal and "
                                                "the portal of the desktop (GNOME's, KDE's or the wlroots one)")
                                         : QString());
    if (unavailable)
        tellScreenPick(text("This desktop cannot\npick from the screen"));
}

void QtColorChooser::tellScreenPick(const QString &note)
{
    if (m_pickNote)
        m_pickNote->setText(note);
}

ColorChoice QtColorChooser::choose(Rgb start, const CustomColors::Colors &customColors)
{
    // Qt keeps one set of custom colours for the whole process, seeded from
    // a file every Qt program of the user shares; the program's own slots
    // replace all of them every time.
    for (int slot = 0; slot < CustomColors::SlotCount; ++slot)
        QColorDialog::setCustomColor(slot, toQColor(customColors[size_t(slot)]));

    // One dialog for the whole run: Qt writes the custom colours into that
    // shared file whenever a colour dialog is destroyed, and this program
    // keeps its colours to itself.
    if (!m_dialog) {
        m_dialog = new QColorDialog(m_owner);
        m_dialog->setObjectName(QStringLiteral("colorDialog"));
        m_dialog->setOption(QColorDialog::DontUseNativeDialog);
        if (m_picker)
            takeOverScreenPick();
        // The chosen colour's code as its description, as it changes.
        QObject::connect(m_dialog, &QColorDialog::currentColorChanged, m_dialog, [dialog = m_dialog.data()](const QColor &color) {
            for (QWidget *preview : partsOfKind(dialog, "QColorShowLabel"))
                preview->setAccessibleDescription(colorCode(toRgb(color)));
        });
        auto *announcer = new Announcer(m_dialog);
        announcer->setAccessibleName(text("Swatches"));
        const QList<QWidget *> grids = partsOfKind(m_dialog, "QWellArray");
        if (grids.size() == 2) {
            new SwatchReader(grids[0], SwatchReader::Grid::Basic, *announcer);
            new SwatchReader(grids[1], SwatchReader::Grid::Custom, *announcer);
        }
    }
    // Every pick opens as a new dialog would. Qt sets the title once, when
    // the dialog is made, and the language may have changed since.
    m_dialog->setWindowTitle(QColorDialog::tr("Select Color"));
    if (m_pickButton) {
        // Qt puts up its own button's text again when the language
        // changes, not one of ours.
        m_pickButton->setText(pickScreenColorText());
        tellScreenPick(NoNote);
        showScreenPickAvailability();
        // Asked now, not at the start: the program touches the session bus
        // only once a pick may need it, and the dialog never waits on it.
        m_picker->findOut();
    }
    nameTheDrawnParts(m_dialog);
    moveCustomCursorHome(m_dialog);
    // Selects the colour among the basic ones and puts the focus there.
    m_dialog->setCurrentColor(toQColor(start));
    const bool confirmed = m_dialog->exec() == QDialog::Accepted;

    ColorChoice choice;
    for (int slot = 0; slot < CustomColors::SlotCount; ++slot)
        choice.customColors[size_t(slot)] = toRgb(QColorDialog::customColor(slot));
    if (confirmed)
        choice.color = toRgb(m_dialog->selectedColor());
    return choice;
}

} // namespace huemark

#include "qt_color_chooser.moc"
