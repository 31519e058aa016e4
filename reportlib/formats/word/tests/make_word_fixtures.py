#!/usr/bin/python3
"""Writes the Word documents of the table import tests (python3-docx):

- tabellen.docx: six one-row tables; tables 3 and 6 hold characteristics,
  one paragraph per characteristic in the first cell of columns 1 to 5;
  the others hold decoys that must never be read.
- zwei.docx: two tables only.
- zweizeilig.docx: six tables, the third with two rows of cells.

Run it from this folder: /usr/bin/python3 make_word_fixtures.py
"""
import docx


def one_row(doc, columns):
    table = doc.add_table(rows=1, cols=len(columns))
    for c, paragraphs in enumerate(columns):
        cell = table.rows[0].cells[c]
        cell.text = paragraphs[0] if paragraphs else ''
        for p in paragraphs[1:]:
            cell.add_paragraph(p)
    doc.add_paragraph('')
    return table


def decoy(doc, n):
    one_row(doc, [['Decoy %d' % n], ['99,9\u00b10,9'], ['1'], [''], ['']])


def save(doc, name):
    # A fixed creation time, so that the file is the same on every run.
    import datetime
    stamp = datetime.datetime(2026, 12, 14, 9, 0, 0)
    doc.core_properties.created = stamp
    doc.core_properties.modified = stamp
    doc.core_properties.last_printed = stamp
    doc.save(name)


doc = docx.Document()
decoy(doc, 1)
decoy(doc, 2)
# Table 3: a tolerance, a plain text in column 2, column 4 without column 1,
# a row with a value only in column 4, columns of different lengths.
one_row(doc, [['10', '20', '', ''],
              ['10,5\u00b10,1', 'Gewinde M8', 'x\u00b1y', ''],
              ['10,52', '', '7,5', ''],
              ['A', '', 'B', 'nur Spalte 4'],
              ['E1', 'E2']])
decoy(doc, 4)
decoy(doc, 5)
# Table 6: column 3 empty; it gives empty values, not those of table 3.
one_row(doc, [['30', '40'], ['5\u00b10,2', 'Bohrung'], [], ['C30'], []])
save(doc, 'tabellen.docx')

doc = docx.Document()
decoy(doc, 1)
decoy(doc, 2)
save(doc, 'zwei.docx')

doc = docx.Document()
decoy(doc, 1)
decoy(doc, 2)
table = doc.add_table(rows=2, cols=3)
for r in range(2):
    for c in range(3):
        table.rows[r].cells[c].text = '%d' % (r * 3 + c)
decoy(doc, 4)
decoy(doc, 5)
decoy(doc, 6)
save(doc, 'zweizeilig.docx')
