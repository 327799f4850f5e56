#include "main_window/qt_color_chooser.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QKeyEvent>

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
        name(preview, text("Chosen colour"), QString());
    const QList<QWidget *> grids = partsOfKind(dialog, "QWellArray");
    if (grids.size() == 2) {
        name(grids[0], withoutAccessKey(QColorDialog::tr("&Basic colors")),
             text("48 colours in 6 rows of 8; the arrow keys move, Space chooses"));
        name(grids[1], withoutAccessKey(QColorDialog::tr("&Custom colors")),
             text("16 colours of your own in 2 rows of 8; the arrow keys move, Space chooses"));
    }
}

} // namespace

QtColorChooser::QtColorChooser(QWidget *owner) : m_owner(owner) {}

QtColorChooser::~QtColorChooser() = default;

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
    }
    // Every pick opens as a new dialog would. Qt sets the title once, when
    // the dialog is made, and the language may have changed since.
    m_dialog->setWindowTitle(QColorDialog::tr("Select Color"));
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
