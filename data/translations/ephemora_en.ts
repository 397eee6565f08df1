<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>EphemoraPanelView</name>
    <message numerus="yes">
        <source>%n items present</source>
        <comment>the list&apos;s header</comment>
        <translation>
            <numerusform>%n item present</numerusform>
            <numerusform>%n items present</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Localized</name>
    <message numerus="yes">
        <source>%@ will self-destruct in %n minutes.</source>
        <comment>expiry warning, %@ is the name</comment>
        <translation>
            <numerusform>%@ will self-destruct in %n minute.</numerusform>
            <numerusform>%@ will self-destruct in %n minutes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 will self-destruct in %n minutes.</source>
        <comment>expiry warning, %1 is the name</comment>
        <translation>
            <numerusform>%1 will self-destruct in %n minute.</numerusform>
            <numerusform>%1 will self-destruct in %n minutes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items will self-destruct,</source>
        <comment>grouped expiry warning, before the next text</comment>
        <translation>
            <numerusform>%n item will self-destruct,</numerusform>
            <numerusform>%n items will self-destruct,</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> the first in %n minutes: </source>
        <comment>grouped expiry warning, after the previous text</comment>
        <translation>
            <numerusform> the first in %n minute: </numerusform>
            <numerusform> the first in %n minutes: </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> and %n more.</source>
        <comment>grouped expiry warning, after the names</comment>
        <translation>
            <numerusform> and 1 more.</numerusform>
            <numerusform> and %n more.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message numerus="yes">
        <source>%n items</source>
        <comment>the tray&apos;s tool tip</comment>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
</context>
</TS>
