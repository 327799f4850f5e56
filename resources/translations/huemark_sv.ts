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
    <name>huemark::HelpViewer</name>
    <message>
        <source>Huemark Help</source>
        <translation>Huemark-hjälp</translation>
    </message>
    <message>
        <source>%1 – Huemark Help</source>
        <translation>%1 – Huemark-hjälp</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Innehåll</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>In&amp;dex</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Sök</translation>
    </message>
    <message>
        <source>Help sections</source>
        <translation>Hjälpens delar</translation>
    </message>
    <message>
        <source>Table of contents</source>
        <translation>Innehållsförteckning</translation>
    </message>
    <message>
        <source>&amp;Type the first letters of a word:</source>
        <translation>S&amp;kriv de första bokstäverna i ett ord:</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Nyckelord</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Lista med nyckelord</translation>
    </message>
    <message>
        <source>Pages for %1</source>
        <translation>Sidor om %1</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Bakåt</translation>
    </message>
    <message>
        <source>Back (%1)</source>
        <translation>Bakåt (%1)</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Framåt</translation>
    </message>
    <message>
        <source>Forward (%1)</source>
        <translation>Framåt (%1)</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Bakåt</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Framåt</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Hjälpsida</translation>
    </message>
    <message>
        <source>Preparing the full-text search…</source>
        <translation>Förbereder fritextsökningen…</translation>
    </message>
    <message>
        <source>Full-text search</source>
        <translation>Fritextsökning</translation>
    </message>
    <message>
        <source>Words to search for</source>
        <translation>Ord att söka efter</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Sök</translation>
    </message>
    <message>
        <source>Previous search</source>
        <translation>Föregående sökning</translation>
    </message>
    <message>
        <source>Next search</source>
        <translation>Nästa sökning</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Sökresultat</translation>
    </message>
    <message>
        <source>Pages found</source>
        <translation>Sidor som hittades</translation>
    </message>
    <message>
        <source>First page of results</source>
        <translation>Första sidan med träffar</translation>
    </message>
    <message>
        <source>Previous page of results</source>
        <translation>Föregående sida med träffar</translation>
    </message>
    <message>
        <source>Next page of results</source>
        <translation>Nästa sida med träffar</translation>
    </message>
    <message>
        <source>Last page of results</source>
        <translation>Sista sidan med träffar</translation>
    </message>
</context>
</TS>
