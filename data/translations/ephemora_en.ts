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
</context>
</TS>
