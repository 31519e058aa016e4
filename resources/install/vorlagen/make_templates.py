#!/usr/bin/python3
"""Writes the Excel export templates of the sample installation (the
VORLAGE= names of the export schemas in ../excelexp) into this folder, the
VDA ones also in English ("<name>_eng.xltx", for the English report type).

Usage: /usr/bin/python3 make_templates.py   (needs python3-openpyxl)

The templates hold titles and the header rows of the tables the schema
rows fill. The shapes some schema rows need are added afterwards in the
OOXML layout the spreadsheet itself writes (as the office fixtures do: a
drawing part for the rectangles; for each check box a control entry in the
sheet, a control-properties part and a shape in the legacy VML drawing):
  vda25_deckblatt.xltx   rectangles "Rectangle 1" to "Rectangle 7" in A16:A22
                         (the reasons for submission, marked with an X)
  vda25_ergebnisse.xltx  form check boxes "Kontrollkaestchen 1" to 40 on the
                         first sheet, C8:D27 (row r: 2(r-8)+1 in C, +1 in D)
The file properties and the archive entries carry a fixed date, so that
running the script again gives the same workbooks.
"""
import datetime
import io
import os
import zipfile

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, Side

HERE = os.path.dirname(os.path.abspath(__file__))

# The templates of the English report types ("<name>_eng.xltx"; the export
# takes a report's own language first): the English of every German text.
ENGLISH = {
    'Erstmusterprüfbericht VDA Band 2 - Deckblatt': 'Initial sample inspection report VDA volume 2 - Cover sheet',
    'Deckblatt': 'Cover sheet', 'Bericht-Nr.': 'Report no.', 'Berichtsdatum': 'Report date', 'Lieferant': 'Supplier',
    'Lieferanten-Nr.': 'Supplier no.', 'Fertigungsstandort': 'Production site', 'Kunde': 'Customer',
    'Abladestelle/Werk': 'Unloading point/plant', 'Sachnummer': 'Part number', 'Benennung': 'Part name',
    'Zeichnungs-Nr.': 'Drawing no.', 'Änderungsstand': 'Revision', 'Bestell-Nr.': 'Order no.', 'Liefermenge': 'Quantity',
    'Vorlagegrund': 'Reason for submission', 'Erläuterung': 'Explanation', 'Name': 'Name', 'Datum': 'Date',
    'Neuteil': 'New part', 'Produktänderung': 'Product change', 'Prozessänderung': 'Process change',
    'Lieferantenwechsel': 'Change of supplier', 'Standortverlagerung': 'Change of production site',
    'Lieferunterbrechung': 'Interruption of supply', 'Sonstiges': 'Other',
    'Maße': 'Dimensions', 'Teilbericht Maße': 'Part report dimensions', 'Nr.': 'No.', 'Merkmal': 'Characteristic',
    'Maßart': 'Kind of dimension', 'Merkmalsart': 'Kind of characteristic', 'Sollwert': 'Nominal value', 'OT': 'UT',
    'UT': 'LT', 'Istwerte Lieferant': 'Actual values supplier', 'Istwerte Kunde': 'Actual values customer',
    'Bewertung': 'Evaluation', 'Prüfmittel': 'Test equipment', 'Bemerkung': 'Remark',
    'Ergebnisse': 'Results', 'Ergebnisse der Prüfbereiche': 'Results of the test areas', 'Prüfbereich': 'Test area',
    'i.O.': 'OK', 'n.i.O.': 'NOK', 'Bemerkung Lieferant': 'Remark supplier', 'Bewertung Kunde': 'Evaluation customer',
    'Grenzwerte': 'Limits', 'Maße mit Grenzwerten': 'Dimensions with limits', 'Merkmal, Maßart': 'Characteristic, kind of dimension',
    'Untere Grenze': 'Lower limit', 'Obere Grenze': 'Upper limit', 'Istwerte': 'Actual values',
    'Stichproben': 'Samples', 'Maße mit Stichproben': 'Dimensions with samples', 'Nest': 'Cavity',
    'Tabelle': 'Table', 'Tabelle 2. Stichprobe': 'Table 2nd sample', ' - 2. Stichprobe': ' - 2nd sample', 'Istwert': 'Actual value',
    'Stichprobe': 'Sample', 'Nest %d': 'Cavity %d',
}
LANGUAGE = ''  # '' the installation's German templates, 'eng' the English ones


def t(text):
    """A text of the templates in the language being written."""
    return ENGLISH.get(text, text) if LANGUAGE == 'eng' else text


def named(name):
    """The file name of a template in the language being written."""
    stem, ext = os.path.splitext(name)
    return f'{stem}_{LANGUAGE}{ext}' if LANGUAGE else name
FIXED = datetime.datetime(2026, 1, 1, 0, 0, 0)
BOLD = Font(bold=True)
THIN = Side(style='thin')
BOX = Border(left=THIN, right=THIN, top=THIN, bottom=THIN)


def column(n):
    """Column letters of the 1-based column n."""
    letters = ''
    while n:
        n, r = divmod(n - 1, 26)
        letters = chr(65 + r) + letters
    return letters


def title(ws, text):
    ws['A1'] = t(text)
    ws['A1'].font = Font(bold=True, size=14)


def labels(ws, cells):
    for address, text in cells:
        ws[address] = t(text)
        ws[address].font = BOLD


def header(ws, row, titles, first=1, width=None):
    for i, text in enumerate(titles):
        cell = ws.cell(row=row, column=first + i, value=t(text) if not text.isdigit() else text)
        cell.font = BOLD
        cell.border = BOX
        cell.alignment = Alignment(wrap_text=True, vertical='top')
        if width:
            ws.column_dimensions[column(first + i)].width = width(i)


def table_rows(ws, first_row, rows, columns):
    for r in range(first_row, first_row + rows):
        for c in range(1, columns + 1):
            ws.cell(row=r, column=c).border = BOX


def save(wb, name):
    wb.template = True
    wb.properties.creator = 'ZARP'
    wb.properties.created = FIXED
    wb.properties.modified = FIXED
    # The archive entries get the fixed date too.
    buffer = io.BytesIO()
    wb.save(buffer)
    with zipfile.ZipFile(buffer) as source, zipfile.ZipFile(os.path.join(HERE, name), 'w', zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            entry = zipfile.ZipInfo(info.filename, date_time=FIXED.timetuple()[:6])
            entry.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(entry, source.read(info.filename))


REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
XDR = 'http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing'


def anchor(col, row, tag='xdr:'):
    """From-to anchor of one cell (0-based column and row)."""
    return (f'<{tag}from><xdr:col>{col}</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>{row}</xdr:row><xdr:rowOff>0</xdr:rowOff></{tag}from>'
            f'<{tag}to><xdr:col>{col + 1}</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>{row + 1}</xdr:row><xdr:rowOff>0</xdr:rowOff></{tag}to>')


def rectangle_xml(n, col, row):
    return ('<xdr:twoCellAnchor>' + anchor(col, row) +
            f'<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="{n + 1}" name="Rectangle {n}"/><xdr:cNvSpPr/></xdr:nvSpPr>'
            '<xdr:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="200000" cy="180000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>'
            '<a:solidFill><a:schemeClr val="bg1"/></a:solidFill><a:ln><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:ln></xdr:spPr>'
            '<xdr:txBody><a:bodyPr vertOverflow="clip" rtlCol="0" anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/>'
            '<a:endParaRPr lang="de-DE" sz="1100"/></a:p></xdr:txBody></xdr:sp><xdr:clientData/></xdr:twoCellAnchor>')


def checkbox_vml(n, col, row):
    return (f'<v:shape id="_x0000_s{1024 + n}" type="#_x0000_t201" style="position:absolute;z-index:{n}" filled="f" stroked="f" '
            'o:insetmode="auto"><v:textbox style="mso-direction-alt:auto" o:singleclick="f"><div style="text-align:left"></div></v:textbox>'
            f'<x:ClientData ObjectType="Checkbox"><x:SizeWithCells/><x:Anchor>{col}, 10, {row}, 2, {col + 1}, 0, {row + 1}, 0</x:Anchor>'
            '<x:AutoFill>False</x:AutoFill><x:AutoLine>False</x:AutoLine><x:TextVAlign>Center</x:TextVAlign><x:NoThreeD/></x:ClientData></v:shape>')


def add_shapes(name, rectangles=(), checkboxes=()):
    """Adds rectangles [(n, col, row)] and check boxes [(n, col, row)] to the
    first sheet of the template name, rewriting its archive."""
    path = os.path.join(HERE, name)
    sheet = 'xl/worksheets/sheet1.xml'
    rels = []
    extra = {}
    tail = ''
    types = ''
    if rectangles:
        rels.append(f'<Relationship Id="rIdDrw" Type="{REL}/drawing" Target="../drawings/drawing1.xml"/>')
        extra['xl/drawings/drawing1.xml'] = (
            f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<xdr:wsDr xmlns:xdr="{XDR}" '
            'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
            + ''.join(rectangle_xml(*r) for r in rectangles) + '</xdr:wsDr>')
        tail += '<drawing r:id="rIdDrw"/>'
        types += '<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>'
    if checkboxes:
        rels.append(f'<Relationship Id="rIdVml" Type="{REL}/vmlDrawing" Target="../drawings/vmlDrawing1.vml"/>')
        extra['xl/drawings/vmlDrawing1.vml'] = (
            '<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
            'xmlns:x="urn:schemas-microsoft-com:office:excel"><o:shapelayout v:ext="edit"><o:idmap v:ext="edit" data="1"/></o:shapelayout>'
            '<v:shapetype id="_x0000_t201" coordsize="21600,21600" o:spt="201" path="m,l,21600r21600,l21600,xe">'
            '<v:stroke joinstyle="miter"/><v:path shadowok="f" o:extrusionok="f" strokeok="f" fillok="f" o:connecttype="rect"/>'
            '<o:lock v:ext="edit" shapetype="t"/></v:shapetype>' + ''.join(checkbox_vml(*c) for c in checkboxes) + '</xml>')
        tail += '<legacyDrawing r:id="rIdVml"/>'
        controls = ''
        for n, col, row in checkboxes:
            rels.append(f'<Relationship Id="rIdCtrl{n}" Type="{REL}/ctrlProp" Target="../ctrlProps/ctrlProp{n}.xml"/>')
            extra[f'xl/ctrlProps/ctrlProp{n}.xml'] = (
                '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<formControlPr '
                'xmlns="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" objectType="CheckBox" lockText="1" noThreeD="1"/>')
            controls += ('<mc:AlternateContent><mc:Choice Requires="x14">'
                         f'<control shapeId="{1024 + n}" r:id="rIdCtrl{n}" name="Kontrollk\u00e4stchen {n}">'
                         '<controlPr defaultSize="0" autoFill="0" autoLine="0" autoPict="0"><anchor moveWithCells="1">'
                         + anchor(col, row, '') + '</anchor></controlPr></control></mc:Choice></mc:AlternateContent>')
            types += f'<Override PartName="/xl/ctrlProps/ctrlProp{n}.xml" ContentType="application/vnd.ms-excel.controlproperties+xml"/>'
        tail += ('<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                 f'xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" xmlns:xdr="{XDR}">'
                 '<mc:Choice Requires="x14"><controls>' + controls + '</controls></mc:Choice></mc:AlternateContent>')
        types += '<Default Extension="vml" ContentType="application/vnd.openxmlformats-officedocument.vmlDrawing"/>'
    extra['xl/worksheets/_rels/sheet1.xml.rels'] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + ''.join(rels) + '</Relationships>')
    with zipfile.ZipFile(path) as z:
        items = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for filename, data in items:
            if filename == sheet:
                text = data.decode('utf-8')
                if 'xmlns:r=' not in text.split('>', 2)[1]:
                    text = text.replace('<worksheet ', f'<worksheet xmlns:r="{REL}" ', 1)
                data = text.replace('</worksheet>', tail + '</worksheet>').encode('utf-8')
            elif filename == '[Content_Types].xml':
                data = data.decode('utf-8').replace('</Types>', types + '</Types>').encode('utf-8')
            z.writestr(zipfile.ZipInfo(filename, date_time=FIXED.timetuple()[:6]), data, zipfile.ZIP_DEFLATED)
        for filename, text in sorted(extra.items()):
            z.writestr(zipfile.ZipInfo(filename, date_time=FIXED.timetuple()[:6]), text.encode('utf-8'), zipfile.ZIP_DEFLATED)


def deckblatt():
    wb = Workbook()
    ws = wb.active
    ws.title = t('Deckblatt')
    title(ws, 'Erstmusterprüfbericht VDA Band 2 - Deckblatt')
    labels(ws, [('B4', 'Bericht-Nr.'), ('F4', 'Berichtsdatum'), ('B6', 'Lieferant'), ('F6', 'Lieferanten-Nr.'),
                ('B7', 'Fertigungsstandort'), ('B8', 'Kunde'), ('F8', 'Abladestelle/Werk'), ('B10', 'Sachnummer'),
                ('B11', 'Benennung'), ('B12', 'Zeichnungs-Nr.'), ('F12', 'Änderungsstand'), ('B13', 'Bestell-Nr.'),
                ('F13', 'Liefermenge'), ('B15', 'Vorlagegrund'), ('B23', 'Erläuterung'), ('B25', 'Lieferant'),
                ('B26', 'Name'), ('F26', 'Datum')])
    for row, text in enumerate(['Neuteil', 'Produktänderung', 'Prozessänderung', 'Lieferantenwechsel',
                                'Standortverlagerung', 'Lieferunterbrechung', 'Sonstiges'], start=16):
        ws.cell(row=row, column=1).border = BOX
        ws.cell(row=row, column=2, value=t(text))
    ws.column_dimensions['A'].width = 4
    for letter in 'BF':
        ws.column_dimensions[letter].width = 20
    for letter in 'CG':
        ws.column_dimensions[letter].width = 28
    save(wb, named('vda25_deckblatt.xltx'))
    add_shapes(named('vda25_deckblatt.xltx'), rectangles=[(n, 0, 14 + n) for n in range(1, 8)])


def kopf(ws, name, extra=()):
    title(ws, name)
    labels(ws, [('B3', 'Bericht-Nr.')] + list(extra))


def masse():
    wb = Workbook()
    ws = wb.active
    ws.title = t('Maße')
    kopf(ws, 'Teilbericht Maße', [('B4', 'Sachnummer'), ('F4', 'Benennung')])
    titles = ['Nr.', 'Merkmal', 'Maßart', 'Merkmalsart', 'Sollwert', 'OT', 'UT', 'Istwerte Lieferant',
              'Istwerte Kunde', 'Format', 'Bewertung', 'Prüfmittel', 'Bemerkung']
    header(ws, 7, titles, width=lambda i: 28 if i in (1, 7, 8, 12) else 11)
    table_rows(ws, 8, 30, len(titles))
    save(wb, named('vda25_masse.xltx'))


def ergebnisse():
    wb = Workbook()
    ws = wb.active
    ws.title = t('Ergebnisse')
    kopf(ws, 'Ergebnisse der Prüfbereiche')
    header(ws, 7, ['Nr.', 'Prüfbereich', 'i.O.', 'n.i.O.', 'Bemerkung Lieferant', 'Bewertung Kunde'],
           width=lambda i: 6 if i == 0 else (9 if i in (2, 3) else 30))
    table_rows(ws, 8, 20, 6)
    ws2 = wb.create_sheet(t('Grenzwerte'))
    kopf(ws2, 'Maße mit Grenzwerten')
    header(ws2, 7, ['Nr.', 'Merkmal, Maßart', 'Sollwert', 'Untere Grenze', 'Obere Grenze', 'Istwerte', 'n.i.O.'],
           width=lambda i: 6 if i == 0 else (30 if i in (1, 5) else 13))
    table_rows(ws2, 8, 30, 7)
    save(wb, named('vda25_ergebnisse.xltx'))
    add_shapes(named('vda25_ergebnisse.xltx'),
               checkboxes=[(2 * (r - 8) + 1 + c, 2 + c, r - 1) for r in range(8, 28) for c in (0, 1)])


def stichproben():
    wb = Workbook()
    ws = wb.active
    ws.title = t('Stichproben')
    kopf(ws, 'Maße mit Stichproben', [('B4', 'Sachnummer')])
    samples = 46  # G to AZ
    header(ws, 9, ['Nr.', 'Merkmal', 'Sollwert', 'OT', 'UT', 'Nest'] + [str(n) for n in range(1, samples + 1)],
           width=lambda i: 28 if i == 1 else (6 if i in (0, 5) else 9))
    table_rows(ws, 10, 30, 6 + samples)
    save(wb, named('vda25_stichproben.xltx'))


def blattpaare():
    wb = Workbook()
    for n, name in enumerate(['Tabelle', 'Tabelle 2. Stichprobe']):
        ws = wb.active if n == 0 else wb.create_sheet()
        ws.title = t(name)
        kopf(ws, t('Maße') + (t(' - 2. Stichprobe') if n else ''))
        header(ws, 7, ['Nr.', 'Merkmal', 'Sollwert', 'OT', 'UT', 'Istwert', 'Bewertung'],
               width=lambda i: 28 if i in (1, 5) else 10)
        table_rows(ws, 8, 20, 7)  # 20 lines per sheet, as the schema row says
    save(wb, named('vda25_blattpaare.xltx'))


def merkmalblatt(ws, name, nests):
    kopf(ws, name, [('B5', 'Sollwert'), ('B6', 'OT'), ('B7', 'UT')])
    header(ws, 9, [t('Stichprobe')] + [t('Nest %d') % n for n in nests], width=lambda i: 12)
    for s in range(25):  # samples 0 to 24
        ws.cell(row=10 + s, column=1, value=s + 1)
    table_rows(ws, 10, 25, 1 + len(nests))


def merkmalblaetter():
    wb = Workbook()
    ws = wb.active
    ws.title = t('Merkmal')
    merkmalblatt(ws, 'Merkmal', range(1, 5))
    save(wb, named('vda25_merkmalblatt.xltx'))


def nester():
    wb = Workbook()
    ws = wb.active
    ws.title = 'Nester 1-4'
    merkmalblatt(ws, 'Merkmal, Nester 1 bis 4', range(1, 5))
    merkmalblatt(wb.create_sheet('Nester 5-8'), 'Merkmal, Nester 5 bis 8', range(5, 9))
    save(wb, 'tulvor_nester.xltx')


if __name__ == '__main__':
    for LANGUAGE in ('', 'eng'):
        deckblatt()
        masse()
        ergebnisse()
        stichproben()
        blattpaare()
        merkmalblaetter()
    LANGUAGE = ''
    nester()
