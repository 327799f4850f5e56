<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Swedish for the help window: its own texts and those of Qt Help's
     search widgets in it. The help window loads this catalogue itself when
     its help is Swedish, never the program's language switch, so that an
     open help window stays in the language of its pages. -->
<TS version="2.1" language="sv_SE">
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
<context>
    <name>QHelpSearchQueryWidget</name>
    <message>
        <source>Search for:</source>
        <translation>Sök efter:</translation>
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
</context>
<context>
    <name>QHelpSearchResultWidget</name>
    <message numerus="yes">
        <source>%1 - %2 of %n Hits</source>
        <translation>
            <numerusform>%1–%2 av %n träff</numerusform>
            <numerusform>%1–%2 av %n träffar</numerusform>
        </translation>
    </message>
    <message>
        <source>0 - 0 of 0 Hits</source>
        <translation>0–0 av 0 träffar</translation>
    </message>
</context>
<context>
    <name>QResultWidget</name>
    <message>
        <source>Search Results</source>
        <translation>Sökresultat</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Obs!</translation>
    </message>
    <message>
        <source>The search results may not be complete since the documentation is still being indexed.</source>
        <translation>Sökresultatet kan vara ofullständigt eftersom dokumentationen fortfarande indexeras.</translation>
    </message>
    <message>
        <source>Your search did not match any documents.</source>
        <translation>Sökningen gav inga träffar.</translation>
    </message>
    <message>
        <source>(The reason for this might be that the documentation is still being indexed.)</source>
        <translation>(Det kan bero på att dokumentationen fortfarande indexeras.)</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vänster</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Höger</translation>
    </message>
</context>
</TS>
