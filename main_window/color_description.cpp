/*
 * Builds the text that describes a colour, joining its notations and two contrast lines with
 * newlines. Each contrast line starts as a translated template, and the ratio and level names go
 * in afterwards, so a catalogue may reorder them. Translations are looked up on every call, so the
 * text follows the translators installed at that moment.
 */
#include "main_window/color_description.h"

#include "main_window/color_notation.h"

#include <QCoreApplication>
#include <QStringList>

namespace huemark {

namespace {

QString tr(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("huemark::ColorDescription", text, comment);
}

QString levelText(ContrastLevel level)
{
    switch (level) {
    case ContrastLevel::AAA:
        return QStringLiteral("AAA");
    case ContrastLevel::AA:
        return QStringLiteral("AA");
    case ContrastLevel::Fails:
        break;
    }
    return tr("fails");
}

QString contrastLine(const char *against, Rgb color, Rgb other)
{
    // The levels are judged on the unrounded ratio, not on the figure shown. Red (255, 0, 0)
    // against white gives about 3.998: shown as 3.9:1, normal text fails, large text meets AA.
    const double ratio = contrastRatio(color, other);
    // Swedish writes a decimal comma, also in a ratio (4,5:1).
    const QString figure = contrastText(ratio).replace(u'.', tr(".", "the decimal mark"));
    return tr(against).arg(figure, levelText(normalTextLevel(ratio)), levelText(largeTextLevel(ratio)));
}

} // namespace

QString colorDescription(Rgb color)
{
    return QStringList{notate(color, Notation::HexUpper), notate(color, Notation::Rgb), notate(color, Notation::Hsl),
                       contrastLine(QT_TRANSLATE_NOOP("huemark::ColorDescription",
                                                      "Against white: %1 (normal text: %2, large text: %3)"),
                                    color, Rgb{255, 255, 255}),
                       contrastLine(QT_TRANSLATE_NOOP("huemark::ColorDescription",
                                                      "Against black: %1 (normal text: %2, large text: %3)"),
                                    color, Rgb{})}
        .join(u'\n');
}

} // namespace huemark
