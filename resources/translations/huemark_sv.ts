<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
<context>
    <name>huemark::MainWindow</name>
    <message>
        <source>History and picture</source>
        <translation>Historik och bild</translation>
    </message>
    <message>
        <source>Colour history</source>
        <translation>Färghistorik</translation>
    </message>
    <message>
        <source>Fireworks</source>
        <translation>Fyrverkeri</translation>
    </message>
    <message>
        <source>A decorative picture of two firework bursts</source>
        <translation>En dekorativ bild av två exploderande fyrverkerier</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Meddelanden</translation>
    </message>
</context>
<context>
    <name>huemark::MenuRows</name>
    <message>
        <source>Menu bar</source>
        <translation>Menyrad</translation>
    </message>
    <message>
        <source>Row %1 of %2</source>
        <translation>Rad %1 av %2</translation>
    </message>
</context>
</TS>
