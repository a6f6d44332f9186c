<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>folder</name>
    <message>
        <source>Animals</source>
        <translation>Tiere</translation>
    </message>
    <message>
        <source>signs_and_symbols</source>
        <translation>Zeichen_und_Symbole</translation>
    </message>
</context>
<context>
    <name>file</name>
    <message>
        <source>dog</source>
        <translation>Hund</translation>
    </message>
    <message>
        <source>Animals</source>
        <translation>Falscher Zusammenhang</translation>
    </message>
</context>
</TS>
