<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
<context>
    <name>huemark::ColorDescription</name>
    <message>
        <source>Against white: %1 (normal text: %2, large text: %3)</source>
        <translation>Mot vitt: %1 (normal text: %2, stor text: %3)</translation>
    </message>
    <message>
        <source>Against black: %1 (normal text: %2, large text: %3)</source>
        <translation>Mot svart: %1 (normal text: %2, stor text: %3)</translation>
    </message>
    <message>
        <source>fails</source>
        <translation>underkänd</translation>
    </message>
    <message>
        <source>.</source>
        <comment>the decimal mark</comment>
        <translation>,</translation>
    </message>
</context>
<context>
    <name>huemark::HistoryMenu</name>
    <message>
        <source>Copy colour</source>
        <translation>Kopiera färg</translation>
    </message>
    <message>
        <source>&amp;Copy %1</source>
        <translation>&amp;Kopiera %1</translation>
    </message>
    <message>
        <source>Copy %1 (&amp;lower case)</source>
        <translation>Kopiera %1 (&amp;gemener)</translation>
    </message>
    <message>
        <source>Copy &amp;%1</source>
        <translation>Kopiera &amp;%1</translation>
    </message>
</context>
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
