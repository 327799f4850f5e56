// Build tool: writes a C++ source that holds pictures as their pixels, so
// that the program shows them without decoding anything at its start.
// A PNG of a few hundred bytes costs libpng a few hundred thousand
// instructions to read; the pixels cost a copy.
//
//   huemark-embed-images OUTPUT NAME=FILE...
//
// Each picture keeps the format it is shown in: premultiplied ARGB32 where
// it has transparent pixels, RGB32 where it has none.

#include <QSaveFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

// One picture of the command line, already converted. The name serves twice in the output: as the
// name of the pixel array and as the text embeddedImage() compares with.
struct Entry
{
    QString name;
    QImage image;
};

// Only ASCII letters, digits and underscores, with no digit in front, so the name can stand in C++
// source and toLatin1() loses nothing: icon_16 passes, 16icon and icon-16 do not.
bool isIdentifier(const QString &name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    }
    return true;
}

} // namespace

// All pictures are loaded before anything is written, so a bad argument leaves an existing OUTPUT
// as it was. Returns 2 for wrong arguments and 1 for a file that cannot be read or written.
int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("usage: huemark-embed-images OUTPUT NAME=FILE...\n", stderr);
        return 2;
    }
    std::vector<Entry> entries;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // The first equals sign splits the argument, so the path may hold more of them:
        // logo=a=b.png is the picture logo from a=b.png.
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = argument.left(equals);
        // Without an equals sign the index is -1 and left() returns the whole argument, which
        // could pass as an identifier; the index test catches that.
        if (equals <= 0 || !isIdentifier(name)) {
            std::fprintf(stderr, "huemark-embed-images: '%s' is not NAME=FILE\n", argv[i]);
            return 2;
        }
        QImage image(argument.mid(equals + 1));
        if (image.isNull()) {
            std::fprintf(stderr, "huemark-embed-images: cannot read %s\n", qPrintable(argument.mid(equals + 1)));
            return 1;
        }
        // Both formats use 32 bits a pixel, which lets the loop below read rows as quint32. The
        // format chosen here also decides the opaque flag in the table.
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
        entries.push_back({name, image});
    }

    QByteArray out;
    out += "// Written by huemark-embed-images at build time.\n\n"
           "#include \"resources/embedded_images.h\"\n\n"
           "namespace huemark {\nnamespace {\n\n";
    for (const Entry &entry : entries) {
        out += "alignas(16) const quint32 " + entry.name.toLatin1() + "[] = {";
        for (int y = 0; y < entry.image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(entry.image.constScanLine(y));
            // Breaks the line before every eighth pixel, counted across the whole picture: at
            // width 5, the pixel x 3, y 1 is number 8 and starts a new line. Rows follow one
            // another without padding.
            for (int x = 0; x < entry.image.width(); ++x)
                out += ((x + y * entry.image.width()) % 8 ? " " : "\n    ") + QByteArray::number(line[x], 16).prepend("0x") + "u,";
        }
        out += "\n};\n\n";
    }
    out += "struct Picture\n{\n    QLatin1StringView name;\n    int width;\n    int height;\n"
           "    bool opaque;\n    const quint32 *pixels;\n};\n\n"
           "const Picture pictures[] = {\n";
    for (const Entry &entry : entries) {
        // An opaque logo of 16 by 16 becomes {QLatin1StringView("logo"), 16, 16, true, logo},
        // where the last word points to its array.
        out += "    {QLatin1StringView(\"" + entry.name.toLatin1() + "\"), " + QByteArray::number(entry.image.width()) + ", "
            + QByteArray::number(entry.image.height()) + ", "
            + (entry.image.format() == QImage::Format_RGB32 ? "true" : "false") + ", " + entry.name.toLatin1() + "},\n";
    }
    // The generated lookup wraps the array in a QImage without copying it. Its row length of width
    // * 4 bytes holds because the arrays have no padding.
    out += "};\n\n} // namespace\n\n"
           "QImage embeddedImage(QStringView name)\n{\n"
           "    for (const Picture &picture : pictures) {\n"
           "        if (picture.name == name)\n"
           "            return QImage(reinterpret_cast<const uchar *>(picture.pixels), picture.width, picture.height,\n"
           "                          picture.width * 4,\n"
           "                          picture.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);\n"
           "    }\n"
           "    return {};\n}\n\n} // namespace huemark\n";

    // QSaveFile puts the new content in place only at commit(), so a failed write does not leave
    // half a source file behind.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "huemark-embed-images: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
