<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Velto::Velto::Main</name>
    <message>
        <source>Loading shapes...</source>
        <translation>Formen werden geladen...</translation>
    </message>
</context>
</TS>
