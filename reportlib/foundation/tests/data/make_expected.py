# Writes the expected call-log files. Run from this folder:
#   python3 make_expected.py
# The files are ANSI (Windows-1252) with CR LF line ends; "@VERSION@" stands
# for the library version, which the test fills in.
head = "HxZarp @VERSION@ - 12.12.2009 14:05:09"

session = [
    head,
    ".SetLanguage 1031",
    '.User = "Müller"',
    ".SetModernDesign = -1",
    ".Clear",
    "x = .DoWork",
    'x = .LoadMessWerte("C:\\berichte\\a.bfr")',
    'x = .ErzeugeStr (3, "MERK=1^x")',
    '.SendImportData ("ENDE")',
    "'.berichtstyp = \"vda\"",
    "x = .TransData _",
    '  ("' + "a" * 250 + '" _',
    '& "' + "b" * 250 + '" _',
    '& "' + "c" * 100 + '")',
    ".AddInst _",
    '  "a"b"',
    ".SetMerkSym = _",
    '  ""',
    "x = .TransData _",
    '  ("")',
]

edges = [
    head,
    '  "' + "x" * 250 + '"',
    '  "' + "y" * 250 + '" _',
    '& "z"',
    '  ("' + "w" * 250 + '")',
]

for name, lines in (("call_session.log", session), ("call_split_edges.log", edges)):
    with open(name, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1252"))
