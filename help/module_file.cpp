/*
 * Reads a file's ELF header and then its program headers one by one, and returns the first reason
 * found against it. Nothing is mapped or run; offsets and lengths are only compared with the
 * file's size.
 */
#include "help/module_file.h"

#include <QFile>

#include <cstring>
#include <elf.h>

namespace huemark::ModuleFile {

namespace {

bool within(quint64 offset, quint64 length, quint64 size)
{
    // Subtracts where offset + length could wrap round. With size 1000 and offset 900, length 100
    // passes and 101 does not; the first test keeps the subtraction from going below zero.
    return offset <= size && length <= size - offset;
}

} // namespace

QString problem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const quint64 size = quint64(file.size());
    Elf64_Ehdr header {};
    if (file.read(reinterpret_cast<char *>(&header), sizeof header) != qint64(sizeof header)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return QStringLiteral("it is no 64-bit shared library");
    if (header.e_type != ET_DYN)
        return QStringLiteral("it is no shared library");
    if (header.e_phentsize != sizeof(Elf64_Phdr)
        || !within(header.e_phoff, quint64(header.e_phnum) * sizeof(Elf64_Phdr), size))
        return QStringLiteral("it is cut short");
    // The loader does not map the section table, but one that reaches past the end also shows a
    // cut file.
    if (header.e_shnum != 0 && !within(header.e_shoff, quint64(header.e_shnum) * header.e_shentsize, size))
        return QStringLiteral("it is cut short");
    if (!file.seek(qint64(header.e_phoff)))
        return file.errorString();
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment {};
        if (file.read(reinterpret_cast<char *>(&segment), sizeof segment) != qint64(sizeof segment))
            return QStringLiteral("it is cut short");
        // p_filesz counts, not p_memsz: what memory has beyond it is filled with zeros, not read
        // from the file.
        if (segment.p_type == PT_LOAD && !within(segment.p_offset, segment.p_filesz, size))
            return QStringLiteral("it is cut short");
    }
    return {};
}

} // namespace huemark::ModuleFile
