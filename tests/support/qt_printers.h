#pragma once

// Readable failures: how gtest prints the Qt types the tests compare, much
// as QtTest's QCOMPARE does. Without these it prints a QString as the bytes
// of each QChar ("2-byte object <71-00>"), cut after 32 of them, and a
// rectangle as its raw memory. Every test program includes this file in
// every test source, so that each type prints the same way everywhere.
//
// gtest finds a PrintTo by argument-dependent lookup, so these live in the
// namespace of Qt's types, the global one.

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QLatin1String>
#include <QMargins>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QVariant>
// The printers of Qt GUI's types, for the test programs that have it; the
// unit tests need Qt Core alone.
#ifdef QT_GUI_LIB
#include <QColor>
#include <QKeySequence>
#endif

#include <gtest/gtest-printers.h>

#include <cstdio>
#include <optional>
#include <ostream>

namespace huemark::testing {

// Quoted, with what cannot be read as it stands escaped: "a\tb\x01é".
inline void printQuoted(QStringView text, std::ostream *out)
{
    *out << '"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            *out << "\\\"";
            continue;
        case u'\\':
            *out << "\\\\";
            continue;
        case u'\n':
            *out << "\\n";
            continue;
        case u'\r':
            *out << "\\r";
            continue;
        case u'\t':
            *out << "\\t";
            continue;
        default:
            break;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(c.unicode()));
            *out << escaped;
        } else if (c.isSurrogate() || !c.isPrint()) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c.unicode()));
            *out << escaped;
        } else {
            *out << QString(c).toStdString();
        }
    }
    *out << '"';
}

} // namespace huemark::testing

inline void PrintTo(const QString &text, std::ostream *out)
{
    huemark::testing::printQuoted(text, out);
}

inline void PrintTo(QStringView text, std::ostream *out)
{
    huemark::testing::printQuoted(text, out);
}

inline void PrintTo(QLatin1String text, std::ostream *out)
{
    huemark::testing::printQuoted(QString(text), out);
}

inline void PrintTo(QChar c, std::ostream *out)
{
    char code[12];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c.unicode()));
    *out << '\'' << QString(c).toStdString() << "' (" << code << ')';
}

// Bytes: the printable ones as they are, every other one in hexadecimal.
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"';
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            *out << '\\' << byte;
        } else if (value >= 0x20 && value < 0x7f) {
            *out << byte;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(value));
            *out << escaped;
        }
    }
    *out << "\" (" << bytes.size() << (bytes.size() == 1 ? " byte)" : " bytes)");
}

inline void PrintTo(const QUrl &url, std::ostream *out)
{
    *out << "QUrl(";
    huemark::testing::printQuoted(url.toString(), out);
    *out << ')';
}

inline void PrintTo(const QPoint &point, std::ostream *out)
{
    *out << "QPoint(" << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize &size, std::ostream *out)
{
    *out << "QSize(" << size.width() << " x " << size.height() << ')';
}

inline void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << "QRect(" << rect.width() << " x " << rect.height() << " at " << rect.x() << ", " << rect.y() << ')';
}

inline void PrintTo(const QMargins &margins, std::ostream *out)
{
    *out << "QMargins(left " << margins.left() << ", top " << margins.top() << ", right " << margins.right()
         << ", bottom " << margins.bottom() << ')';
}

inline void PrintTo(const QDateTime &time, std::ostream *out)
{
    *out << "QDateTime(" << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString() : std::string("invalid"))
         << ')';
}

inline void PrintTo(const QModelIndex &index, std::ostream *out)
{
    if (!index.isValid()) {
        *out << "QModelIndex(invalid)";
        return;
    }
    *out << "QModelIndex(row " << index.row() << ", column " << index.column() << ", ";
    huemark::testing::printQuoted(index.data().toString(), out);
    *out << ')';
}

inline void PrintTo(const QVariant &value, std::ostream *out)
{
    if (!value.isValid()) {
        *out << "QVariant(invalid)";
        return;
    }
    *out << "QVariant(" << value.typeName() << ", ";
    huemark::testing::printQuoted(value.toString(), out);
    *out << ')';
}

// The modifiers held, as Qt writes them in a shortcut: "Ctrl+Shift".
inline void PrintTo(Qt::KeyboardModifiers modifiers, std::ostream *out)
{
    const struct
    {
        Qt::KeyboardModifier modifier;
        const char *name;
    } names[] = {{Qt::ControlModifier, "Ctrl"}, {Qt::AltModifier, "Alt"},         {Qt::ShiftModifier, "Shift"},
                 {Qt::MetaModifier, "Meta"},    {Qt::KeypadModifier, "Keypad"}, {Qt::GroupSwitchModifier, "GroupSwitch"}};
    const char *separator = "";
    for (const auto &name : names) {
        if (modifiers.testFlag(name.modifier)) {
            *out << separator << name.name;
            separator = "+";
        }
    }
    if (!*separator)
        *out << "no modifier";
}

#ifdef QT_GUI_LIB
inline void PrintTo(const QColor &color, std::ostream *out)
{
    if (!color.isValid()) {
        *out << "QColor(invalid)";
        return;
    }
    *out << "QColor(" << color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString() << ')';
}

inline void PrintTo(const QKeySequence &keys, std::ostream *out)
{
    *out << "QKeySequence(";
    huemark::testing::printQuoted(keys.toString(QKeySequence::PortableText), out);
    *out << ')';
}
#endif

// A u"..." literal compared with a Qt string prints as text too, as gtest
// does for a C string compared with a std::string; otherwise it prints the
// pointer.
namespace testing::internal {

#define HUEMARK_FORMAT_UTF16_LITERAL_AS_TEXT(CharType, Other)                                                    \
    template <>                                                                                                  \
    class FormatForComparison<CharType *, Other>                                                                 \
    {                                                                                                            \
    public:                                                                                                      \
        static std::string Format(CharType *value) { return ::testing::PrintToString(value); }                   \
    }

HUEMARK_FORMAT_UTF16_LITERAL_AS_TEXT(const char16_t, QString);
HUEMARK_FORMAT_UTF16_LITERAL_AS_TEXT(char16_t, QString);
HUEMARK_FORMAT_UTF16_LITERAL_AS_TEXT(const char16_t, QStringView);
HUEMARK_FORMAT_UTF16_LITERAL_AS_TEXT(const char16_t, std::optional<QString>);

#undef HUEMARK_FORMAT_UTF16_LITERAL_AS_TEXT

} // namespace testing::internal
