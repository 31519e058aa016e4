#!/usr/bin/env python3
"""Collects the string-table numbers that the design documents cite for one
library, with the English wording given next to them.

Usage: collect_text_numbers.py [--library hxzarp|hxmenue] [--units 1,2,6,...]
                               [--check TABLE] DOC...

Prints "<number><TAB><wording>" lines (wording empty where none is given),
sorted by number, and on stderr the numbers whose wording differs between
places. With --check it prints the numbers missing from TABLE instead.
"""
import argparse
import re
import sys
from collections import defaultdict

# Units (subsystems) built into the report library; sections of other units
# cite the tables of the mask library or the program.
REPORT_LIBRARY_UNITS = {1, 2, 6, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19}
# Number ranges that the report library's table uses.
IN_USE = [(1001, 1023), (1030, 1050), (1060, 1085), (1090, 1090), (1100, 1101),
          (1110, 1132), (1140, 1141), (1150, 1184), (1190, 1193), (1200, 1211),
          (1220, 1236), (1240, 1240), (1250, 1254), (1260, 1268), (1280, 1286),
          (1300, 1326), (1350, 1377), (1380, 1381), (1500, 1501), (1600, 1620),
          (1623, 1646), (2000, 2496)]

# Units of the mask library and the number ranges its table uses.
MASK_LIBRARY_UNITS = {3, 4, 5, 20, 21}
MASK_IN_USE = [(1001, 1360), (1774, 1777)]
# Units whose documents give text pairs German first ("Prüfungen", "Inspections").
GERMAN_FIRST_UNITS = {20, 21}

LIBRARIES = {
    'hxzarp': (REPORT_LIBRARY_UNITS, IN_USE),
    'hxmenue': (MASK_LIBRARY_UNITS, MASK_IN_USE),
}

# Sentences about the desktop program's own table, which reuses numbers.
OTHER_TABLE = re.compile(r'[^.]*desktop program[^.]*\btexts?\b[^.]*\.?')
# Sentences about the report library's own copies of mask-library parts.
REPORT_LIBRARY_COPY = re.compile(r'[^.]*report library carries[^\n]*')
HEADING = re.compile(r'^# \w+ (\d+)\.(\d+)')
TOP_HEADING = re.compile(r'^# ')
NUM = r'(?<![\d.,"\w])(\d{4})(?![\d.,]\d|")'
QUOTED = r'"([^"\n]*)"'
# number ("wording"), number ("English", "German") or number "wording"
WITH_WORDING = re.compile(NUM + r'\s*(?:\(\s*' + QUOTED + r'\s*(?:,\s*' + QUOTED + r'\s*)?\)|' + QUOTED + r')')
# number "German" / "English", as the documents of some units give pairs
SLASH_PAIR = re.compile(NUM + r'[:,]?\s*\(?\s*' + QUOTED + r'\s*/\s*' + QUOTED)
# "wording" (number)
WORDING_FIRST = re.compile(QUOTED + r'\s*\(' + NUM + r'\)')
# a bare (number) after a caption or option name
IN_PARENS = re.compile(r'\(' + NUM + r'\)')
# number lists after a text keyword: "texts 1643, 1644 and 1645", "texts 1156 to 1159"
KEYWORD = re.compile(r'\b(?:texts?|messages?|questions?|tool ?tips?|captions?|titles?|labels?|'
                     r'text numbers?|string)\s+((?:\d{4}(?:\s*(?:,|and|or|to|-|–)\s*)?)+)', re.I)
TABLE_ROW = re.compile(r'^\|(.*)\|\s*$')
NUM_LIST_CELL = re.compile(r'^\s*\d{4}(?:\s*,\s*\d{4})*\s*$')
# Table columns (or neighbouring cells) that hold text numbers.
TEXT_COLUMN = re.compile(r'\b(texts?|id|numbers?|captions?|tool ?tips?|messages?|titles?|labels?|headers?)\b', re.I)


def in_use(n):
    return any(a <= n <= b for a, b in IN_USE)


def own_sections(lines, units):
    """Yields (line number, line) of the sections whose texts live in the library."""
    doc_units = set()
    for line in lines:
        m = HEADING.match(line)
        if m and m.group(1) != '0':
            doc_units.add(int(m.group(1)))
    take = False
    major = 0
    for i, line in enumerate(lines, 1):
        m = HEADING.match(line)
        if m:
            major, minor = int(m.group(1)), int(m.group(2))
            if major == 0:
                # Services of another unit: its texts are that unit's library's,
                # except the shared foundation and model, which use the caller's.
                take = minor in units if minor not in (1, 2) else bool(doc_units & units)
            else:
                take = major in units
        elif TOP_HEADING.match(line):
            take = False
        if take:
            yield i, line, major


def expand(text):
    nums = []
    toks = re.findall(r"\d{4}|to|-|–", text)
    k = 0
    while k < len(toks):
        t = toks[k]
        if t.isdigit():
            if k + 2 < len(toks) and toks[k + 1] in ('to', '-', '–') and toks[k + 2].isdigit():
                nums.extend(range(int(t), int(toks[k + 2]) + 1))
                k += 3
                continue
            nums.append(int(t))
        k += 1
    return nums


def collect(paths, units, german_first=frozenset()):
    wordings = defaultdict(lambda: defaultdict(list))  # n -> wording -> [places]
    german = defaultdict(lambda: defaultdict(list))
    cited = defaultdict(list)
    for path in paths:
        with open(path, encoding='utf-8') as f:
            lines = f.read().split('\n')
        short = path.rsplit('/', 1)[-1]
        header = None
        for lineno, line, unit in own_sections(lines, units):
            place = f'{short}:{lineno}'
            line = OTHER_TABLE.sub(' ', line)
            if units == MASK_LIBRARY_UNITS:
                line = REPORT_LIBRARY_COPY.sub(' ', line)
            swap = unit in german_first
            for m in SLASH_PAIR.finditer(line):
                n = int(m.group(1))
                if in_use(n):
                    wordings[n][m.group(3)].append(place)
                    german[n][m.group(2)].append(place)
                    cited[n].append(place)
            line = SLASH_PAIR.sub(' ', line)
            for m in WITH_WORDING.finditer(line):
                n = int(m.group(1))
                if in_use(n):
                    w = m.group(2) if m.group(2) is not None else m.group(4)
                    de = m.group(3)
                    if swap and de is not None:
                        w, de = de, w
                    if swap and de is None:
                        # a single wording in these units is the German one
                        german[n][w].append(place)
                    else:
                        wordings[n][w].append(place)
                    if de is not None:
                        german[n][de].append(place)
                    cited[n].append(place)
            for m in WORDING_FIRST.finditer(line):
                n = int(m.group(2))
                if in_use(n):
                    wordings[n][m.group(1)].append(place)
                    cited[n].append(place)
            for m in IN_PARENS.finditer(line):
                n = int(m.group(1))
                if in_use(n):
                    cited[n].append(place)
            for m in KEYWORD.finditer(line):
                for n in expand(m.group(1)):
                    if in_use(n):
                        cited[n].append(place)
            row = TABLE_ROW.match(line)
            if not row:
                header = None
                continue
            cells = [c.strip() for c in row.group(1).split('|')]
            if header is None:
                header = cells
                continue
            for c, cell in enumerate(cells):
                if not NUM_LIST_CELL.match(cell):
                    continue
                nums = [int(x) for x in re.findall(r'\d{4}', cell)]
                if not all(in_use(n) for n in nums):
                    continue
                head = header[c] if c < len(header) else ''
                # or the cell before names the properties ("caption, tool tip")
                before = cells[c - 1] if c > 0 else ''
                if not (TEXT_COLUMN.search(head)
                        or (re.fullmatch(r'[a-z ,]+', before) and TEXT_COLUMN.search(before))):
                    continue
                nxt = cells[c + 1] if c + 1 < len(cells) else ''
                nxt_head = header[c + 1] if c + 1 < len(header) else ''
                words = re.findall(QUOTED, nxt)
                if len(words) != len(nums):
                    words = []
                    if (len(nums) == 1 and nxt and not re.search(r'["`]', nxt)
                            and re.search(r'\b(english|text|wording)\b', nxt_head, re.I)):
                        words = [nxt]
                after = cells[c + 2] if c + 2 < len(cells) else ''
                after_head = header[c + 2] if c + 2 < len(header) else ''
                de = re.findall(QUOTED, after) if re.search(r'german', after_head, re.I) else []
                if swap and len(words) == len(nums) and len(re.findall(QUOTED, after)) == len(nums):
                    # German first, English second
                    de, words = words, re.findall(QUOTED, after)
                for k, n in enumerate(nums):
                    cited[n].append(place)
                    if words:
                        wordings[n][words[k]].append(place)
                    if len(de) == len(nums):
                        german[n][de[k]].append(place)
    return cited, wordings, german


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--library', choices=sorted(LIBRARIES), default='hxzarp',
                    help='library whose units and number ranges are searched')
    ap.add_argument('--units', help='units to search instead of the library\'s')
    ap.add_argument('--check', help='string table to compare with')
    ap.add_argument('--places', action='store_true', help='add where each number is cited')
    ap.add_argument('--german', action='store_true', help='print the German wordings given instead')
    ap.add_argument('docs', nargs='+')
    args = ap.parse_args()
    global IN_USE
    lib_units, IN_USE = LIBRARIES[args.library]
    units = {int(u) for u in args.units.split(',')} if args.units else lib_units
    cited, wordings, german = collect(args.docs, units, GERMAN_FIRST_UNITS if args.library == 'hxmenue' else frozenset())
    if args.check:
        have = set()
        with open(args.check, encoding='utf-8') as f:
            for line in f:
                if '\t' in line:
                    have.add(int(line.split('\t', 1)[0]))
        for n in sorted(set(cited) - have):
            print(n, ' '.join(sorted(set(cited[n]))[:3]))
        return
    if args.german:
        for n in sorted(german):
            print(f'{n}\t' + max(german[n].items(), key=lambda kv: len(kv[1]))[0])
        return
    for n in sorted(cited):
        ws = wordings.get(n, {})
        # The wording given most often wins; the first one given on a tie.
        best = max(ws.items(), key=lambda kv: len(kv[1]))[0] if ws else ''
        if len(ws) > 1:
            print(f'{n}: ' + ' | '.join(f'"{w}" ({", ".join(p[:2])})' for w, p in ws.items()),
                  file=sys.stderr)
        tail = '\t' + ' '.join(sorted(set(cited[n]))[:3]) if args.places else ''
        print(f'{n}\t{best}{tail}')


if __name__ == '__main__':
    main()
