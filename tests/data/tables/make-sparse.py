#!/usr/bin/env python3
# Writes the sparse and oversized table fixtures. Run in this folder: python3 make-sparse.py
#   regressions/gridlimit.xml       a table file of the largest grid with a cell in its last position
#   regressions/pastlimit.xml       cells and lines beyond the largest grid beside one inside it
#   ../xlsx/regressions/farcell.xlsx   one sheet with cells at A1 and XFD1048576
#   ../xlsx/regressions/overbudget.xlsx  one sheet of 16 rows of 16384 styled blank cells (262 144)
import zipfile

table_head = ('<?xml version="1.0"?>\n<SpreadSheet id="{0c1d2e3f-0000-4000-8000-000000000001}" '
              'size="{size}" borderwidth="1" cellpadding="2">\n')

with open('regressions/gridlimit.xml', 'w') as f:
    f.write(table_head.replace('{size}', '16384,1048576'))
    f.write('<Rows/><Columns/><Cells>\n'
            '<Cell id="{0c1d2e3f-0000-4000-8000-000000000002}" coords="A1" value="first"/>\n'
            '<Cell id="{0c1d2e3f-0000-4000-8000-000000000003}" coords="XFD1048576" value="last"/>\n'
            '</Cells></SpreadSheet>\n')

with open('regressions/pastlimit.xml', 'w') as f:
    f.write(table_head.replace('{size}', '20000,2000000'))
    f.write('<Rows><Row row="1048576" height="30"/></Rows><Columns><Column column="16384" width="9"/></Columns>\n'
            '<Cells>\n'
            '<Cell id="{0c1d2e3f-0000-4000-8000-000000000004}" coords="B2" value="kept"/>\n'
            '<Cell id="{0c1d2e3f-0000-4000-8000-000000000005}" coords="XFE1" value="right of the grid"/>\n'
            '<Cell id="{0c1d2e3f-0000-4000-8000-000000000006}" coords="A1048577" value="below the grid"/>\n'
            '</Cells></SpreadSheet>\n')

NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
workbook = f'''<?xml version="1.0" encoding="UTF-8"?>
<workbook {NS}><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'''
rels = f'''<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="{REL}/styles" Target="styles.xml"/>
</Relationships>'''
styles = f'''<?xml version="1.0" encoding="UTF-8"?>
<styleSheet {NS}><fonts><font><b/><sz val="11"/><name val="Arial"/></font></fonts>
<cellXfs><xf fontId="0" applyFont="1"/></cellXfs></styleSheet>'''


def write_book(path, sheet):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, text in [('xl/workbook.xml', workbook), ('xl/_rels/workbook.xml.rels', rels),
                           ('xl/styles.xml', styles), ('xl/worksheets/sheet1.xml', sheet)]:
            info = zipfile.ZipInfo(name, date_time=(2026, 12, 13, 12, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)


write_book('../xlsx/regressions/farcell.xlsx', f'''<?xml version="1.0" encoding="UTF-8"?>
<worksheet {NS}><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>first</t></is></c></row>
<row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>last</t></is></c></row>
</sheetData></worksheet>''')

rows = ''.join(f'<row r="{r}">' + '<c s="0"/>' * 16384 + '</row>' for r in range(1, 17))
write_book('../xlsx/regressions/overbudget.xlsx',
           f'<?xml version="1.0" encoding="UTF-8"?>\n<worksheet {NS}><sheetData>{rows}</sheetData></worksheet>')
