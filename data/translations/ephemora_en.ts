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
    <message numerus="yes">
        <source>%1 · %n could not be removed</source>
        <comment>the list&apos;s header</comment>
        <translation>
            <numerusform>%1 · %n could not be removed</numerusform>
            <numerusform>%1 · %n could not be removed</numerusform>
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
        <source> and %n more.</source>
        <comment>grouped expiry warning, after the names</comment>
        <translation>
            <numerusform> and 1 more.</numerusform>
            <numerusform> and %n more.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> the first at %1 (in %n minutes): </source>
        <comment>grouped expiry warning, after the previous text; %1 is the clock time</comment>
        <translation>
            <numerusform> the first at %1 (in %n minute): </numerusform>
            <numerusform> the first at %1 (in %n minutes): </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 goes to the Recovery folder at %2 (in %n minutes).</source>
        <comment>expiry warning, %1 is the name, %2 the clock time</comment>
        <translation>
            <numerusform>%1 goes to the Recovery folder at %2 (in %n minute).</numerusform>
            <numerusform>%1 goes to the Recovery folder at %2 (in %n minutes).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 goes to the Trash at %2 (in %n minutes).</source>
        <comment>expiry warning, %1 is the name, %2 the clock time</comment>
        <translation>
            <numerusform>%1 goes to the Trash at %2 (in %n minute).</numerusform>
            <numerusform>%1 goes to the Trash at %2 (in %n minutes).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items go to the Recovery folder,</source>
        <comment>grouped expiry warning, before the next text</comment>
        <translation>
            <numerusform>%n item goes to the Recovery folder,</numerusform>
            <numerusform>%n items go to the Recovery folder,</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items go to the Trash,</source>
        <comment>grouped expiry warning, before the next text</comment>
        <translation>
            <numerusform>%n item goes to the Trash,</numerusform>
            <numerusform>%n items go to the Trash,</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 will be deleted for good at %2 (in %n minutes).</source>
        <comment>expiry warning, %1 is the name, %2 the clock time</comment>
        <translation>
            <numerusform>%1 will be deleted for good at %2 (in %n minute).</numerusform>
            <numerusform>%1 will be deleted for good at %2 (in %n minutes).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items will be deleted for good,</source>
        <comment>grouped expiry warning, before the next text</comment>
        <translation>
            <numerusform>%n item will be deleted for good,</numerusform>
            <numerusform>%n items will be deleted for good,</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items are on the list, but Ephemora cannot remove them when their time is up: %1.</source>
        <translation>
            <numerusform>%n item is on the list, but Ephemora cannot remove it when its time is up: %1.</numerusform>
            <numerusform>%n items are on the list, but Ephemora cannot remove them when their time is up: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecoveryView</name>
    <message numerus="yes">
        <source>%n items</source>
        <comment>the Recovery list&apos;s header</comment>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <comment>how long Recovery keeps things</comment>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <comment>how long Recovery keeps things</comment>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items will be deleted for good. This cannot be undone.</source>
        <translation>
            <numerusform>%n item will be deleted for good. This cannot be undone.</numerusform>
            <numerusform>%n items will be deleted for good. This cannot be undone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1; and %n more</source>
        <comment>restored items</comment>
        <translation>
            <numerusform>%1; and %n more</numerusform>
            <numerusform>%1; and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %1.</source>
        <comment>the list of restored items</comment>
        <translation>
            <numerusform>Restored %1.</numerusform>
            <numerusform>Restored %1.</numerusform>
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
    <message numerus="yes">
        <source> · %n could not be removed</source>
        <comment>items whose file is still there</comment>
        <translation>
            <numerusform> · %n could not be removed</numerusform>
            <numerusform> · %n could not be removed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UndoBar</name>
    <message numerus="yes">
        <source>%n items removed</source>
        <comment>some from the list, some deleted</comment>
        <translation>
            <numerusform>%n item removed</numerusform>
            <numerusform>%n items removed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items removed from the list</source>
        <translation>
            <numerusform>%n item removed from the list</numerusform>
            <numerusform>%n items removed from the list</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items moved to Recovery</source>
        <translation>
            <numerusform>%n item moved to Recovery</numerusform>
            <numerusform>%n items moved to Recovery</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items moved to the Trash</source>
        <translation>
            <numerusform>%n item moved to the Trash</numerusform>
            <numerusform>%n items moved to the Trash</numerusform>
        </translation>
    </message>
</context>
</TS>
