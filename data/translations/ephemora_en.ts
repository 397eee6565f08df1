<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
