#!/usr/bin/env python3
# Writes hand.xlsx: the SpreadsheetML that Calc does not write (shared formulas, boolean, string,
# inline and rich-text cells, sheets listed in another order than their part names), and
# regressions/hostile.xlsx (below). Run in this folder: python3 make-hand.py
import zipfile

NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'

workbook = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook {NS}><sheets>
<sheet name="Data" sheetId="1" r:id="rIdB"/>
<sheet name="Kinds" sheetId="2" r:id="rIdA"/>
</sheets></workbook>'''

rels = f'''<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rIdA" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rIdB" Type="{REL}/worksheet" Target="/xl/worksheets/data.xml"/>
<Relationship Id="rIdS" Type="{REL}/styles" Target="styles.xml"/>
<Relationship Id="rIdT" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>'''

shared = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst {NS} count="3" uniqueCount="3">
<si><t>abc</t></si>
<si><r><rPr><b/></rPr><t>rich </t></r><r><t>text</t></r><rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si>
<si><t xml:space="preserve">  spaced </t></si>
</sst>'''

styles = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet {NS}>
<fonts count="3">
<font><sz val="11"/><name val="Calibri"/></font>
<font><b/><i/><u/><sz val="14.5"/><color rgb="FF0000FF"/><name val="Liberation Serif"/></font>
<font><b val="0"/><sz val="9"/><color indexed="10"/><name val="Arial"/></font>
</fonts>
<fills count="4">
<fill><patternFill patternType="none"/></fill>
<fill><patternFill patternType="gray125"/></fill>
<fill><gradientFill degree="90"><stop position="0"><color rgb="FF000000"/></stop></gradientFill></fill>
<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>
</fills>
<cellXfs count="5">
<xf fontId="0" fillId="0"/>
<xf fontId="1" fillId="3" applyFont="1" applyFill="1" applyAlignment="1" applyProtection="1"><alignment horizontal="left" vertical="top"/></xf>
<xf fontId="2" fillId="1" applyFont="1" applyFill="1" applyProtection="1"/>
<xf fontId="1" fillId="3" applyFill="false" applyProtection="1"><protection locked="1"/></xf>
<xf fontId="9" fillId="9" applyFont="1" applyFill="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
</cellXfs>
</styleSheet>'''

data = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet {NS}><sheetData>
<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="s" s="1"><v>0</v></c><c r="C1"><f t="shared" ref="C1:C3" si="0">A1*2</f><v>2</v></c></row>
<row r="2"><c r="C2"><f t="shared" si="0"/><v>0</v></c><c r="D2" s="2"/></row>
<row r="3"><c r="C3"><f t="shared" si="0"/><v>0</v></c><c r="E3" s="3"><v>5</v></c></row>
<row r="4"><c r="A4"><f>SUM(A1:A3)</f><v>6</v></c><c r="B4" s="4"><v>4</v></c></row>
</sheetData></worksheet>'''

kinds = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet {NS}><sheetData>
<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="C1" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c><c r="D1" t="s"><v>1</v></c><c r="E1" t="e"><v>#DIV/0!</v></c><c r="G1"><f t="shared" ref="G1:G2" si="3">$A$3+1</f><v>8</v></c></row>
<row r="2"><c t="s"><v>2</v></c><c><v>2.5</v></c><c r="E2"><f t="shared" si="7"/><v>3</v></c><c r="F2"><f t="shared" ref="F2:ZZ" si="8">A2</f><v>0</v></c><c r="F3"><f t="shared" si="8"/><v>9</v></c><c r="G2"><f t="shared" si="3"/><v>8</v></c></row>
<row><c><v>7</v></c><c t="s"><v>99</v></c><c t="n"><v>x</v></c><c r="D3"><f>$B$2 * 2</f><v>5</v></c></row>
</sheetData></worksheet>'''

types = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="xml" ContentType="application/xml"/>
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/data.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>'''

package = f'''<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/>
</Relationships>'''

with zipfile.ZipFile('hand.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in [('[Content_Types].xml', types), ('_rels/.rels', package), ('xl/workbook.xml', workbook), ('xl/_rels/workbook.xml.rels', rels),
                       ('xl/sharedStrings.xml', shared), ('xl/styles.xml', styles),
                       ('xl/worksheets/data.xml', data), ('xl/worksheets/sheet1.xml', kinds)]:
        info = zipfile.ZipInfo(name, date_time=(2026, 12, 13, 12, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, text)

# regressions/hostile.xlsx: odd but readable content the import must survive: out-of-range style and
# colour numbers, a shared formula over the whole grid, followers before their formula, a formula of
# 10 000 nested parentheses, repeated cells and values.
hostile_styles = f'''<?xml version="1.0" encoding="UTF-8"?>
<styleSheet {NS}>
<fonts><font><sz val="1e308"/><color indexed="99999999999"/><name val=""/></font><font><sz val="-4"/><color rgb="zz"/><u val="none"/></font></fonts>
<fills><fill><patternFill patternType="solid"><fgColor indexed="-1"/></patternFill></fill><fill><patternFill patternType="solid"><fgColor indexed="65"/></patternFill></fill></fills>
<cellXfs><xf fontId="-1" fillId="1" applyFont="1"/><xf fontId="0" fillId="0" applyFont="1" applyAlignment="1"><alignment horizontal="left"/><alignment horizontal="left"/></xf><xf fontId="1" fillId="99999999999999999999" applyFont="true"/></cellXfs>
</styleSheet>'''
nested = '(' * 10000 + '1' + ')' * 10000
hostile_sheet = f'''<?xml version="1.0" encoding="UTF-8"?>
<worksheet {NS}><sheetData>
<row r="1"><c r="B1"><f t="shared" si="1"/><v>1</v></c><c r="A1" s="0"><f t="shared" ref="A1:XFD1048576" si="1">A2+1</f><v>1</v></c><c r="C1" s="1"><v>1</v><v>2</v></c></row>
<row r="2"><c r="A2" s="2"><f t="shared" si="1"/><v>2</v></c><c r="A2"><v>3</v></c><c r="B2"><f>{nested}</f><v>1</v></c><c r="C2" t="s" s="99999999999"><v>-1</v></c></row>
<row r="3"><c r="D3"><f t="shared" ref="" si="">A1</f></c><c r="E3"><f t="shared" si=""/></c><c r="F3"><f t="array" ref="F3:F4">1/0</f><v>0</v></c></row>
</sheetData></worksheet>'''

with zipfile.ZipFile('regressions/hostile.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in [('xl/workbook.xml', workbook), ('xl/_rels/workbook.xml.rels', rels),
                       ('xl/styles.xml', hostile_styles), ('xl/worksheets/data.xml', hostile_sheet),
                       ('xl/worksheets/sheet1.xml', hostile_sheet)]:
        info = zipfile.ZipInfo(name, date_time=(2026, 12, 13, 12, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, text)
