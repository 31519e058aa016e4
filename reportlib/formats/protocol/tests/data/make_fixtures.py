#!/usr/bin/env python3
"""Writes the protocol fixtures of the tests (Windows-1252, CR LF).

Run from this folder: python3 make_fixtures.py
Values are put at the columns (counted from 1) each format reads them from.
"""


def at(pairs, length=None):
    """A line with each text starting at its column; padded with blanks to length."""
    line = ''
    for col, text in pairs:
        line = line.ljust(col - 1) + text
    return line.ljust(length) if length else line


def write(name, lines, end='\r\n', last_end=True):
    text = end.join(lines) + (end if last_end else '')
    with open(name, 'wb') as f:
        f.write(text.encode('cp1252'))


# .zei: five blanks and a position, four words from column 27.
write('edges.zei', [
    'Pos  Bezeichnung',
    at([(6, '10'), (27, '10.02 10.00 0.05 -0.05 9 ')]),
    at([(7, '11'), (27, '1 2 3 4 ')]),                 # six blanks
    at([(5, '12'), (27, '1 2 3 4 ')]),                 # four blanks
    at([(6, '13'), (27, '5.01 5.00 0.1 ')]),           # three words
    at([(6, '14'), (27, '7.5 7.4 0.2 -0.2')]),         # last word without a blank
    at([(6, '15')]),                                   # no values
    at([(6, '16A xyz'), (27, '1 ')]),
])

# .vid: words classified by the column after their closing blank.
write('edges.vid', [
    at([(1, 'D1'), (5, '10.02'), (20, '10.00'), (31, '0.05'), (42, '-0.05'), (81, 'Durchmesser')]),
    'Messprotokoll',                                   # no word closed: not recognised
    at([(1, 'W1'), (5, '45.1\xb0'), (20, '45\xb0'), (31, '0.5\xb0'), (42, '-0.5\xb0')], 50),
    at([(1, 'L1'), (5, '1.23'), (20, '10.00'), (26, '10.05'), (42, '-0.05')]),  # one blank between two words; the last word has no closing blank
])

# .wrt: "^" fields, position in field 6, nest values from field 12.
WRT_HEAD = 'a^b^c^d^e^f^'
write('empty.wrt', [
    WRT_HEAD + '10^h^i^j^k^l^1.01^1.02^',
    'a^b^c^d^e^f',                                     # six fields: position of the line before
    WRT_HEAD + '20^h^i^j^k^l^2.01^^2.03^',
])
write('merge.wrt', [
    WRT_HEAD + '10^h^i^j^k^l^3^',
    WRT_HEAD + '30^h^i^j^k^l^7^',
    WRT_HEAD + '40^h^i^j^k^l^8^9^',
    WRT_HEAD + '20^h^i^j^k^l^4^5^',                   # into an empty cell: a header of its own
    WRT_HEAD + '50^h^i^j^k^l^6^',                     # new line, one nest short
])
# Into the sample report vda25_lagergehaeuse.bfr: position 1 holds a nest
# cell, position 13 (10 +0.013/+0.028) plain samples; 10.050 is out of
# tolerance.
write('cavities.wrt', [
    WRT_HEAD + '1^h^i^j^k^l^148.01^147.99^',
    WRT_HEAD + '13^h^i^j^k^l^10.020^10.050^',
])

# .wer: measurement lines; words by the column of their closing blank;
# position from column 82.
write('edges.wer', [
    'Kommentar zum Messlauf',
    at([(1, 'X'), (9, '10.02'), (20, '10.00'), (32, '0.05\xb0'), (43, '-0.05')], 81) + '1',
    at([(1, 'phi'), (11, '1.5'), (16, 'x'), (22, '1.0'), (34, '0.6')], 81) + '2',   # "x" ends before the nominal's column
    at([(1, 'x'), (9, '1'), (20, '2'), (32, '3'), (43, '4')], 81) + '3',   # lower case: no measurement
])

# .3dz / .prn: nine head lines, then code 1-3, name 5-12, actual 23-34,
# nominal 36-45, upper 45-55, lower 55-65.
HEAD = ['Kopf %d' % i for i in range(1, 9)] + [at([(1, '009'), (5, 'P0'), (23, '9.9')], 66)]


def row(code, name, ist='', soll='', ot='', ut='', length=66):
    return at([(1, code), (5, name), (23, ist.rjust(12)), (36, soll.rjust(9)), (46, ot.rjust(9)), (56, ut.rjust(10))], length)


write('edges.3dz', HEAD + [
    row('001', 'P1', '10.020', '10.000', '0.050', '-0.050'),
    '\x0c' + row('002', 'P9', '1', '1', '1', '-1')[1:],    # form feed
    '',
    row('ABC', 'P2', '5.0', '5.0', '0.1', '-0.1'),            # no number in columns 1-3
    at([(1, '003'), (5, 'P3'), (23, '7.25')], 30),            # length 30: actual only
    at([(1, '004'), (5, 'P4'), (23, '3.000'.rjust(12)), (36, '3.000'.rjust(9)), (46, '0.1')], 50),  # length 50
    at([(1, '005'), (5, 'P5'), (23, 'n.i.O.')], 40),          # no number at all
])
write('edges.prn', HEAD + [
    row('007', 'symmetr', '0.02'),
    row('XYZ', 'Breite', '12.000', '12.000', '0.1', '-0.1'),  # takes the position 7
    row('010', 'winkel', "10\xf830'"),
    row('011', 'winkel', '12.5'),
    row('012', 'Laenge', '20.01', '20.00', '0.05', '-0.05'),
])

# .myc: data after the second dash line (ten dashes, counted across lines).
write('edges.myc', [
    'Protokoll',
    '----------',
    'Pos Soll Ist OT UT Bem',
    '-----',
    '-----',
    '1 10.00 10.02 0.05 -0.05 ok',
    '2 5.00 5.01 0.1 -0.1',
    '3 7.00 7.02 0.1 -0.1 x',
    '4 8.00',
], last_end=False)
write('onedash.myc', ['Protokoll', '----------', '1 10.00 10.02 0.05 -0.05 ok'])

# .erg: one actual value per line after the first empty line.
write('edges.erg', ['Messung', '12,5', '', '1,234', '  2.5  ', '', '3'])

# .dfq (AQDEF transfer format): two parts one after the other, each with its
# own K0100 (characteristics), K1001 (part number) and characteristics; a
# value line holds one slot per characteristic, ended by chr(15), with the
# fields value, attribute and date/time separated by chr(20). Position 1 is
# "Gesamtlänge" (nominal 148) in the sample report vda25_lagergehaeuse.bfr.
def dfq_value(value, stamp):
    return value + '\x14' + '0' + '\x14' + stamp + '\x0f'


write('two_parts.dfq', [
    'K0100 1',
    'K1001 4711-01',
    'K1002 Lagergeh\xe4use',
    'K2001 1',
    'K2002 Gesamtl\xe4nge',
    'K2101 148',
    'K2110 147.8',
    'K2111 148.2',
    'K2142 mm',
    dfq_value('148.01', '14.12.2026/10:00:00'),
    dfq_value('148.02', '14.12.2026/10:05:00'),
    'K0100 1',
    'K1001 4711-02',
    'K1002 Deckel',
    'K2001 1',
    'K2002 Flanschl\xe4nge',
    'K2101 500',
    'K2110 499.8',
    'K2111 500.2',
    'K2142 mm',
    dfq_value('500.101', '14.12.2026/11:00:00'),
])
