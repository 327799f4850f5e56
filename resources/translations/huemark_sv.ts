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
<context>
    <name>huemark::QtColorChooser</name>
    <message>
        <source>Click a colour on the screen
Press Esc to cancel</source>
        <translation>Klicka på en färg på skärmen
Tryck Esc för att avbryta</translation>
    </message>
    <message>
        <source>The desktop could not
pick a colour</source>
        <translation>Skrivbordet kunde inte
hämta någon färg</translation>
    </message>
    <message>
        <source>This desktop cannot
pick from the screen</source>
        <translation>Det här skrivbordet kan inte
hämta färg på skärmen</translation>
    </message>
    <message>
        <source>This desktop offers no screen pick: it needs xdg-desktop-portal and the portal of the desktop (GNOME&apos;s, KDE&apos;s or the wlroots one)</source>
        <translation>Det här skrivbordet kan inte hämta färg på skärmen: det behöver xdg-desktop-portal och skrivbordets egen portal (GNOME:s, KDE:s eller den för wlroots)</translation>
    </message>
</context>
</TS>
