<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Swedish for the texts of Qt's own dialogs and help widgets that Qt's
     Swedish catalogue lacks. Qt's catalogue is loaded first; this one fills
     its gaps. -->
<TS version="2.1" language="sv_SE">
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Välj färg</translation>
    </message>
    <message>
        <source>&amp;HTML:</source>
        <translation>&amp;HTML-kod:</translation>
    </message>
    <message>
        <source>&amp;Pick Screen Color</source>
        <translation>Hämta färg &amp;på skärmen</translation>
    </message>
    <message>
        <source>Cursor at %1, %2
Press ESC to cancel</source>
        <translation>Pekaren vid %1, %2
Tryck Esc för att avbryta</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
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
</TS>
