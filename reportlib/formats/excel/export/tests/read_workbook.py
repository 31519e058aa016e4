#!/usr/bin/python3
"""Reads an exported workbook back for the export tests and prints it as
JSON: the sheet names in order, each sheet's protection (and whether it has
a password), its non-empty cells as [type, value] and their number formats
(openpyxl), the texts of
its named shapes and the states of its form check boxes (zipfile and
ElementTree on the drawing and control-properties parts).

Usage: /usr/bin/python3 read_workbook.py <workbook>
Exit code 3 when openpyxl is missing.
"""
import json
import posixpath
import sys
import xml.etree.ElementTree as ET
import zipfile

try:
    import openpyxl
except ImportError:
    sys.exit(3)

NS = {
    'm': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main',
    'r': 'http://schemas.openxmlformats.org/officeDocument/2006/relationships',
    'rel': 'http://schemas.openxmlformats.org/package/2006/relationships',
    'xdr': 'http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing',
    'a': 'http://schemas.openxmlformats.org/drawingml/2006/main',
    'x14': 'http://schemas.microsoft.com/office/spreadsheetml/2009/9/main',
}
R_ID = '{%s}id' % NS['r']


def rels(z, part):
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, '_rels', name + '.rels')
    if path not in z.namelist():
        return {}
    root = ET.fromstring(z.read(path))
    # A target is relative to the part's folder, or absolute from the root.
    return {r.get('Id'): posixpath.normpath(posixpath.join(folder, r.get('Target'))).lstrip('/')
            for r in root.findall('rel:Relationship', NS)}


def shapes_of(z, sheet_part):
    texts, boxes = {}, {}
    sheet_rels = rels(z, sheet_part)
    root = ET.fromstring(z.read(sheet_part))
    drawing = root.find('m:drawing', NS)
    if drawing is not None:
        part = sheet_rels[drawing.get(R_ID)]
        for sp in ET.fromstring(z.read(part)).iter('{%s}sp' % NS['xdr']):
            name = sp.find('xdr:nvSpPr/xdr:cNvPr', NS).get('name')
            paragraphs = [''.join(t.text or '' for t in p.iter('{%s}t' % NS['a']))
                          for p in sp.findall('xdr:txBody/a:p', NS)]
            texts[name] = '\n'.join(paragraphs)
    for control in root.iter('{%s}control' % NS['m']):
        part = sheet_rels.get(control.get(R_ID))
        if part and part in z.namelist():
            props = ET.fromstring(z.read(part))
            boxes[control.get('name')] = props.get('checked') == 'Checked'
    return texts, boxes


def main(path):
    wb = openpyxl.load_workbook(path)
    out = {'sheets': [], 'protected': [], 'password': [], 'cells': [], 'formats': [], 'shapes': [], 'checkboxes': []}
    with zipfile.ZipFile(path) as z:
        book = ET.fromstring(z.read('xl/workbook.xml'))
        book_rels = rels(z, 'xl/workbook.xml')
        parts = [book_rels[s.get(R_ID)] for s in book.find('m:sheets', NS)]
        for ws, part in zip(wb.worksheets, parts):
            out['sheets'].append(ws.title)
            out['protected'].append(bool(ws.protection.sheet))
            out['password'].append(bool(ws.protection.password))
            cells, formats = {}, {}
            for row in ws.iter_rows():
                for c in row:
                    if c.value is not None:
                        kind = 'n' if isinstance(c.value, (int, float)) and not isinstance(c.value, bool) else 's'
                        cells[c.coordinate] = [kind, c.value if kind == 'n' else str(c.value)]
                        formats[c.coordinate] = c.number_format
            out['cells'].append(cells)
            out['formats'].append(formats)
            texts, boxes = shapes_of(z, part)
            out['shapes'].append(texts)
            out['checkboxes'].append(boxes)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == '__main__':
    main(sys.argv[1])
