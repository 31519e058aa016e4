#!/usr/bin/env python3
"""Checks that every text number a library's code looks up exists in every
language of that library's table (resources/strings/<library>/<lcid>.txt),
English (1033) and German (1031) always among them.

Usage: check_text_numbers.py [--verbose] [SOURCE_ROOT]

It reads the sources of each library (tests excluded) and collects the
numbers passed to the text lookup (ResText, LadeResText, and every function
that hands one of its parameters on to them, such as a message-by-number
helper). A number is found when the argument is
  - a literal (also in the branches of "a ? b : c" and as the base of "n + i"),
  - a named constant or an element of a constant list (kText..., texts[i]),
  - a local variable assigned such values in the same file,
  - a field of a constant table of a struct (rows.text),
  - inside a region marked "// text numbers: begin" ... "// text numbers: end",
    which holds numbers kept as data (menu designs and the like): every
    number >= 100 there, and every string made only of digits.
Arguments computed at run time (numbers read from a caption, a list built
by a function) are listed with --verbose and not checked.
Exits 1 and names file, line and number for each text that is missing.
"""
import argparse
import os
import re
import sys

# The source folders (or files) whose code looks its texts up in each
# library's table. The shared helpers in common/ are linked by the mask
# library too, but their own texts are those of the report library; only the
# document opener, which the mask's document list calls, has its text in the
# mask library's table as well.
LIBRARIES = {
    'hxzarp': ['reportlib', 'common'],
    'hxmenue': ['maskctl', 'common/MessModuleDocuments.cpp'],
    'hxstatgraph': ['statgraph'],
    'zarpdesk': ['host'],
    'hxcadview': ['platform/cad'],
}
LANGUAGES = (1033, 1031)   # required; every further <lcid>.txt is checked too
LOOKUPS = {'ResText': -1, 'LadeResText': -1}   # function -> argument position (-1: last)
SOURCE_SUFFIXES = ('.cpp', '.h')
MARK_BEGIN = re.compile(r'//\s*text numbers:\s*begin', re.I)
MARK_END = re.compile(r'//\s*text numbers:\s*end', re.I)
IDENT = r'[A-Za-z_]\w*'
KEYWORDS = {'return', 'if', 'while', 'for', 'switch', 'catch', 'sizeof', 'case'}


def blank(text, pattern, keep_quotes):
    """Replaces matches by blanks of the same length (line breaks kept)."""
    def repl(m):
        s = m.group(0)
        inner = re.sub(r'[^\n]', ' ', s)
        if keep_quotes and len(s) >= 2:
            return s[0] + inner[1:-1] + s[-1]
        return inner
    return pattern.sub(repl, text)


COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"' r"|'(?:\\.|[^'\\\n])*'")


class Source:
    def __init__(self, path, rel):
        self.rel = rel
        with open(path, encoding='utf-8') as f:
            self.text = f.read()
        # Strings first (a "//" inside a string is no comment), then comments.
        no_strings = blank(self.text, STRING, True)
        comments = [(m.start(), m.end()) for m in COMMENT.finditer(no_strings)]
        code = list(self.text)
        for a, b in comments:
            for i in range(a, b):
                if code[i] != '\n':
                    code[i] = ' '
        self.with_strings = ''.join(code)          # comments blanked
        self.code = blank(self.with_strings, STRING, True)  # strings blanked too
        self._number_lists = None

    def number_lists(self, name):
        if self._number_lists is None:
            self._number_lists = NumberLists(self.code)
        return self._number_lists(name)

    def line_of(self, pos):
        return self.text.count('\n', 0, pos) + 1


def closing(code, open_pos):
    """Index of the bracket closing the one at open_pos."""
    pairs = {'(': ')', '[': ']', '{': '}'}
    stack = []
    for i in range(open_pos, len(code)):
        c = code[i]
        if c in pairs:
            stack.append(pairs[c])
        elif c in ')]}':
            if not stack or stack.pop() != c:
                return -1
            if not stack:
                return i
    return -1


def split_top(expr, seps):
    """Splits expr at the separators that are outside brackets."""
    parts, depth, cur = [], 0, ''
    for c in expr:
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        if depth == 0 and c in seps:
            parts.append(cur)
            cur = ''
        else:
            cur += c
    parts.append(cur)
    return parts


CONST = r'\b(?:constexpr|const)\b[^;{}()=]*\b(' + IDENT + r')'
CONST_LIST = re.compile(CONST + r'\s*(?:\[[^\]]*\])?\s*(?:=\s*)?\{\s*([\d\s,]+)\}')
CONST_VALUE = re.compile(CONST + r'\s*(?:=|\{)\s*(\d+)\s*[;}]')
ENUM = re.compile(r'\benum\b[^{;]*\{([^}]*)\}')
ENUMERATOR = re.compile(r'\b(' + IDENT + r')\s*=\s*(\d+)\s*(?:,|$)')


class NumberLists:
    """The constants, constant lists and enumerators of a piece of code by
    name, found in one pass over it (a pass per looked-up name is slow)."""

    def __init__(self, code):
        lists, values, enums = {}, {}, {}
        for m in CONST_LIST.finditer(code):
            lists.setdefault(m.group(1), []).append([int(x) for x in re.findall(r'\d+', m.group(2))])
        for m in CONST_VALUE.finditer(code):
            values.setdefault(m.group(1), []).append([int(m.group(2))])
        for m in ENUM.finditer(code):
            for e in ENUMERATOR.finditer(m.group(1)):
                enums.setdefault(e.group(1), []).append([int(e.group(2))])
        self.by_name = {}
        for kind in (lists, values, enums):
            for name, found in kind.items():
                self.by_name.setdefault(name, []).extend(found)

    def __call__(self, name):
        """Values of the constants, constant lists and enumerators called name."""
        return self.by_name.get(name, [])


def table_fields(code, field):
    """Values of `field` in the rows of constant tables of a struct that has
    such a field: struct S { ...; int field; ... }; ... S rows{{...}, ...}."""
    values = []
    for m in re.finditer(r'\bstruct\s+(' + IDENT + r')\s*\{', code):
        end = closing(code, m.end() - 1)
        if end < 0:
            continue
        members = [s.strip() for s in code[m.end():end].split(';')]
        names = []
        for decl in members:
            if not decl or '(' in decl:
                continue
            d = re.match(r'.*?\b(' + IDENT + r')\s*(?:=[^;]*|\{[^;]*\})?$', decl, re.S)
            if d:
                names.append(d.group(1))
        if field not in names:
            continue
        index = names.index(field)
        struct = m.group(1)
        for t in re.finditer(r'(?:std::array\s*<\s*' + struct + r'\s*,[^>]*>|\b' + struct + r')\s+(' + IDENT +
                             r')\s*(?:\[[^\]]*\])?\s*=?\s*\{', code):
            body_end = closing(code, t.end() - 1)
            if body_end < 0:
                continue
            for row in re.finditer(r'\{([^{}]*)\}', code[t.end():body_end]):
                cells = split_top(row.group(1), ',')
                if index < len(cells) and re.fullmatch(r'\s*\d+\s*', cells[index]):
                    values.append(int(cells[index]))
    return values


def strip_casts(expr):
    expr = expr.strip()
    while True:
        m = re.fullmatch(r'(?:static_cast\s*<[^>]*>|int32_t|int16_t|int|size_t|long)\s*\((.*)\)', expr, re.S)
        if m and closing(expr, expr.index('(')) == len(expr) - 1:
            expr = m.group(1).strip()
            continue
        if expr.startswith('(') and closing(expr, 0) == len(expr) - 1:
            expr = expr[1:-1].strip()
            continue
        return expr


class Library:
    def __init__(self, name, sources):
        self.name = name
        self.sources = sources
        self.all_number_lists = NumberLists('\n'.join(s.code for s in sources))
        self.lookups = dict(LOOKUPS)
        self.found = []      # (source, line, number, how)
        self.dynamic = []    # (source, line, expression)

    def values(self, expr, src, pos, depth=0):
        """Numbers an argument expression can have, or None when unknown."""
        expr = strip_casts(expr)
        if depth > 4:
            return None
        top = split_top(expr, '?')
        if len(top) == 2:
            branches = split_top(top[1], ':')
            if len(branches) == 2:
                out = []
                for b in branches:
                    v = self.values(b, src, pos, depth + 1)
                    if v is None:
                        return None
                    out += v
                return out
        if re.fullmatch(r'\d+', expr):
            return [int(expr)]
        plus = split_top(expr, '+')
        if len(plus) == 2:
            base = self.values(plus[0], src, pos, depth + 1)
            if base is not None:
                return base
        m = re.fullmatch(r'(?:' + IDENT + r'::)*(' + IDENT + r')(\s*\[.*\])?', expr, re.S)
        if m:
            name = m.group(1)
            lists = src.number_lists(name) or self.all_number_lists(name)
            if lists:
                return [v for l in lists for v in l]
            if not m.group(2):
                # A local variable given constants in the same file; 0 is
                # "no text". Any other value makes it a run-time number.
                given = re.findall(r'\b' + re.escape(name) + r'\s*(?:=(?!=)\s*([^;]*);|\{([^{};]*)\})', src.code)
                out = []
                for a, b in given:
                    rhs = strip_casts(a or b)
                    if rhs == '0':
                        continue
                    if not re.fullmatch(r'\d+|(?:' + IDENT + r'::)*' + IDENT, rhs) or rhs == name:
                        return None
                    v = self.values(rhs, src, pos, depth + 1)
                    if v is None:
                        return None
                    out += v
                if out:
                    return out
        m = re.fullmatch(r'.*\.(' + IDENT + r')', expr, re.S)
        if m:
            fields = table_fields(src.code, m.group(1))
            if fields:
                return fields
        return None

    def enclosing_parameter(self, src, pos, name):
        """(function, index) when name is a parameter of the function whose
        body holds pos."""
        best = None
        header = (r'(?:\b(' + IDENT + r')\s*|\b(' + IDENT + r')\s*=\s*\[[^\]]*\]\s*)\(([^()]*)\)\s*'
                  r'(?:const\s*|noexcept\s*|override\s*|mutable\s*)*(?:->\s*[\w:<>]+\s*)?\{')
        for m in re.finditer(header, src.code[:pos]):
            end = closing(src.code, m.end() - 1)
            if end == -1 or end > pos:
                best = m
        if not best:
            return None
        function = best.group(1) or best.group(2)
        if function in KEYWORDS:
            return None
        params = [p.strip() for p in split_top(best.group(3), ',')]
        for i, p in enumerate(params):
            if re.search(r'\b' + re.escape(name) + r'\s*(?:=.*)?$', p) and len(p.split()) > 1:
                return function, i
        return None

    def calls(self):
        """Every call of a lookup function: (source, position, argument)."""
        for src in self.sources:
            for m in re.finditer(r'\b(' + '|'.join(map(re.escape, self.lookups)) + r')\s*\(', src.code):
                open_pos = m.end() - 1
                end = closing(src.code, open_pos)
                if end < 0:
                    continue
                # A definition or declaration of the function is no call.
                before = src.code[max(0, m.start() - 80):m.start()]
                if re.search(r'\b(?:void|QString|int|int16_t|int32_t|bool|auto)\s+(?:' + IDENT + r'::)*$', before):
                    continue
                args = split_top(src.code[open_pos + 1:end], ',')
                index = self.lookups[m.group(1)]
                if index >= len(args) or not args[index].strip():
                    continue
                yield src, m.start(), src.code[open_pos + 1:end], args[index].strip()

    def collect(self):
        # Functions that hand a parameter on to the lookup are lookups too.
        changed = True
        while changed:
            changed = False
            for src, pos, _, arg in list(self.calls()):
                name = strip_casts(arg)
                if re.fullmatch(IDENT, name):
                    fn = self.enclosing_parameter(src, pos, name)
                    if fn and fn[0] not in self.lookups:
                        self.lookups[fn[0]] = fn[1]
                        changed = True
        for src, pos, _, arg in self.calls():
            vals = self.values(arg, src, pos)
            line = src.line_of(pos)
            if vals is None:
                self.dynamic.append((src, line, ' '.join(arg.split())))
                continue
            for v in vals:
                self.found.append((src, line, v, 'call'))
        for src in self.sources:
            begin = None
            for m in re.finditer(r'//[^\n]*', src.text):
                if MARK_BEGIN.match(m.group(0)):
                    begin = m.end()
                elif MARK_END.match(m.group(0)) and begin is not None:
                    region = src.with_strings[begin:m.start()]
                    offset = begin
                    for n in re.finditer(r'"(\d+)"|(?<![\w.])(\d+)(?![\w.])', region):
                        v = int(n.group(1) or n.group(2))
                        if n.group(1) or v >= 100:
                            self.found.append((src, src.line_of(offset + n.start()), v, 'marked'))
                    begin = None


def read_table(path):
    numbers = set()
    with open(path, encoding='utf-8') as f:
        for line in f:
            head = line.split('\t', 1)[0].strip()
            if head.isdigit():
                numbers.add(int(head))
    return numbers


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('root', nargs='?', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    ap.add_argument('--verbose', action='store_true')
    opts = ap.parse_args()
    root = os.path.abspath(opts.root)
    failures = 0
    for library, folders in LIBRARIES.items():
        sources = []
        for folder in folders:
            if os.path.isfile(os.path.join(root, folder)):
                sources.append(Source(os.path.join(root, folder), folder))
                continue
            for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
                dirnames[:] = sorted(d for d in dirnames if d != 'tests')
                for fn in sorted(filenames):
                    if fn.endswith(SOURCE_SUFFIXES):
                        path = os.path.join(dirpath, fn)
                        sources.append(Source(path, os.path.relpath(path, root)))
        lib = Library(library, sources)
        lib.collect()
        table_dir = os.path.join(root, "resources", "strings", library)
        langs = set(LANGUAGES)
        if os.path.isdir(table_dir):
            langs |= {int(f[:-4]) for f in os.listdir(table_dir) if f.endswith('.txt') and f[:-4].isdigit()}
        tables = {lang: read_table(os.path.join(table_dir, "%d.txt" % lang)) for lang in sorted(langs)}
        # 0 stands for "no text" wherever a number is optional.
        lib.found = [f for f in lib.found if f[2] != 0]
        numbers = sorted({v for _, _, v, _ in lib.found})
        for src, line, v, how in sorted(lib.found, key=lambda f: (f[0].rel, f[1], f[2])):
            for lang, table in tables.items():
                if v not in table:
                    print('%s:%d: text %d is missing from %s/%d.txt' % (src.rel, line, v, library, lang))
                    failures += 1
        print('%s: %d text numbers checked (%d calls through %s), %d computed at run time'
              % (library, len(numbers), sum(1 for f in lib.found if f[3] == 'call'),
                 ', '.join(sorted(lib.lookups)), len(lib.dynamic)))
        if opts.verbose:
            for src, line, expr in lib.dynamic:
                print('  not checked: %s:%d: %s' % (src.rel, line, expr))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
