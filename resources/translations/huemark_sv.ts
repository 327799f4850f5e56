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
    <message>
        <source>Notices</source>
        <translation>Meddelanden</translation>
    </message>
</context>
<context>
    <name>huemark::QtColorChooser</name>
    <message>
        <source>%1, row %2, column %3</source>
        <translation>%1, rad %2, kolumn %3</translation>
    </message>
    <message>
        <source>Swatches</source>
        <translation>Färgrutor</translation>
    </message>
    <message>
        <source>Hue and saturation</source>
        <translation>Nyans och mättnad</translation>
    </message>
    <message>
        <source>Left to right the hue, bottom to top the saturation; the mouse chooses here, the fields beside it take the same colour typed</source>
        <translation>Från vänster till höger nyansen, nerifrån och upp mättnaden; här väljer musen, fälten bredvid tar samma färg skriven</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Ljushet</translation>
    </message>
    <message>
        <source>Top the brightest, bottom black; the mouse chooses here, the field %1 takes it typed</source>
        <translation>Överst det ljusaste, nederst svart; här väljer musen, fältet %1 tar den skriven</translation>
    </message>
    <message>
        <source>Chosen colour</source>
        <translation>Vald färg</translation>
    </message>
    <message>
        <source>48 colours in 6 rows of 8; the arrow keys move, Space chooses</source>
        <translation>48 färger i 6 rader med 8; piltangenterna flyttar, blanksteg väljer</translation>
    </message>
    <message>
        <source>16 colours of your own in 2 rows of 8; the arrow keys move, Space chooses</source>
        <translation>16 egna färger i 2 rader med 8; piltangenterna flyttar, blanksteg väljer</translation>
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
