#!/usr/bin/env python3
"""Writes the sample reports of this folder and the master copy
resources/install/daten/Beispiel2.bfr (Windows-1252, CR LF).

Run from anywhere:  python3 examples/make_examples.py
The reports' attachments are small PDF files of the installation folder
(resources/install/anlagen/, written here too); the reports name them by a
path relative to that folder.
The cover and column symbols are read from the masks of the sample report
types in resources/install/daten/, so the files load against them. Nothing
else is read; the measured values come from a seeded generator, so every run
writes the same bytes.
"""
import os
import random
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATEN = os.path.join(ROOT, "resources", "install", "daten")
MSK = os.path.join(DATEN, "vda25.msk")
OUT = os.path.dirname(os.path.abspath(__file__))
ANLAGEN = os.path.join(ROOT, "resources", "install", "anlagen")

# The attachments the sample reports carry: the installation's file name and
# the lines its one page shows.
ATTACHMENTS = {
    "Z-301-AA.pdf": ["Zeichnung Z-301-AA", "Deckel Getriebe", "Beispielanlage der Installation"],
    "Z-301-117_C.pdf": ["Zeichnung Z-301-117 Index C", "Lagergehäuse Druckguss", "Beispielanlage der Installation"],
    "KMG-Protokoll_EMPB-2026-1142.pdf": ["KMG-Messprotokoll EMPB-2026-1142", "Lagergehäuse Nest 1 und 2",
                                         "Beispielanlage der Installation"],
}


def attachment(name):
    """An attachment entry: the file's path inside the installation folder."""
    return "OLE=anlagen\\" + name


def pdf(lines):
    """A one-page PDF (A4) showing lines in Helvetica; the same bytes on every run."""
    def text(t):
        return t.encode("cp1252").replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")
    content = b"BT /F1 14 Tf 72 770 Td 18 TL " + b" ".join(b"(" + text(l) + b") '" for l in lines) + b" ET"
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
               b"/Contents 5 0 R >>",
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
               b"<< /Length " + str(len(content)).encode() + b" >>\nstream\n" + content + b"\nendstream"]
    out = b"%PDF-1.4\n"
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += str(n).encode() + b" 0 obj\n" + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 " + str(len(objects) + 1).encode() + b"\n0000000000 65535 f \n"
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size " + str(len(objects) + 1).encode() + b" /Root 1 0 R >>\nstartxref\n" + \
        str(xref).encode() + b"\n%%EOF\n"
    return out


def write_attachments():
    os.makedirs(ANLAGEN, exist_ok=True)
    for name, lines in ATTACHMENTS.items():
        with open(os.path.join(ANLAGEN, name), "wb") as f:
            f.write(pdf(lines))

HOST165 = ("pos^soll1^ist1^ist2^soll2^bem1^bem2^frei1^format^frei2^frei3^mass^ist3^ist4^xmin^xmax^xq^wert_nr_leer^"
           "wert_anz^wert_1^wert_2^wert_3^wert_4^wert_5^wert_6^wert_7^wert_8^wert_9^wert_10^wert_11^wert_12^wert_13^"
           "wert_14^wert_15^wert_16^wert_17^wert_18^wert_19^wert_20^sollwert^ut^ot^merkbez^cmk^pf1^pf2^anztv^spalte1^"
           "spalte2^spalte3^spalte4^spalte5^spalte6^spalte7^spalte8^spalte9^spalte10^spalte11^spalte12^spalte13^"
           "spalte14^spalte15^spalte16^spalte17^spalte18^spalte19^spalte20^ok^frequenz^menge^spalte^nospec^dteil^"
           "objektnr^spezifikation^pmethode^pmittel^spalte1a^spalte2a^spalte3a^spalte4a^spalte5a^spalte6a^spalte7a^"
           "spalte8a^spalte9a^spalte10a^spalte11a^spalte12a^spalte13a^spalte14a^spalte15a^spalte16a^spalte17a^"
           "spalte18a^spalte19a^spalte20a^mandant^pstabil^cp^cpk^artnummer^artbez^gruppe^lpdat^faeh^teile_bez^zsb^"
           "masse^mat^cas_nr^stoff_bez^gehalt^teile_nr^sicher_merk^rowid^wkzanp^zchganp^einstfehl^nqbezug^masspruef^"
           "masspruef_n^sichtkont^herst^typ^ndat^abnehmer_pm^liefer_pm^maxdiff^bok^nok^toprint^korrektur^zarpnum^"
           "merk_type^pid^methode^mini^maxi^mittel^abweich^serien_nr^berichts_nr^material_name^material_nr^"
           "material_code^herst_code^custommer_app^certificate^funktion_grid^freigabe_grid^quadrant^zeich_anf^"
           "pruefmittel^bewertungs_nr^empfu^messmittel^art^npdat^pschritt^vorgang^trans^lager^pruef^bempap^")

BR = "\x0b\x0c"  # a line break inside a value

# The "format" column of the dimensions, functions and materials marks each
# line as measured (variable) or judged (attributive); the IQS export writes
# the values of no line without this marking.
VARIABLE, ATTRIBUTIVE = "#var", "#attr"


def marking(kind):
    """The marking of a line by the kind of its values."""
    return ATTRIBUTIVE if kind in ("attr", "open") else VARIABLE


def mask_symbols(msk=MSK):
    header, grids, section = [], [], None
    for raw in open(msk, encoding="cp1252"):
        line = raw.rstrip("\r\n")
        if line == "<KOPF>":
            section = "kopf"
        elif line == "<SCROLL>":
            section = "scroll"
            grids.append([])
        elif line.startswith("POSI=") and section == "kopf":
            sym = line[5:].split(",")[1]
            if sym:
                header.append(sym)
        elif line.startswith("POSI=") and section == "scroll":
            grids[-1].append(line[5:].split(",")[0])
    return header, grids


def lst(items):
    return "".join(i + "^" for i in items)


def grid_lines(names, grids, parts):
    """BERICHT=, TBSYM= (the mask's column list) and MERK= lines of each part
    report. The values stand in the desktop program's column list, as it
    saves them and reads them back: each at the place of its symbol in
    HOST165, the list the desktop sets for every report type of the samples.
    A value whose column the part report or the list lacks would be lost on
    the way, so it stops the run."""
    order = HOST165.split("^")[:-1]
    lines = []
    for name, syms, part in zip(names, grids, parts):
        lines.append("BERICHT=" + name)
        lines.append("TBSYM=" + lst(syms))
        for row in part:
            lost = [s for s, v in row.items() if v and (s not in syms or s not in order)]
            if lost:
                raise SystemExit("%s: no column for %s" % (name, ", ".join(lost)))
            lines.append("MERK=" + lst(row.get(s, "") if s in syms else "" for s in order))
    return lines


def report(header, grids, with_lines):
    cover = {
        "l_b_nr": "EMPB-2026-0815", "l_b_datum": "13.12.26", "l_lieferant": "Beispiel Zulieferer GmbH",
        "l_lief_nr": "47110815", "l_standort": "Werk Süd", "l_kunde": "Musterwerke AG", "l_werk": "Tor 3",
        "l_sach_nr": "1K0 615 301 AA", "l_benennung": "Bremsscheibe vorn", "l_zeichnr": "Z-301-AA",
        "l_zch_ak": "C", "l_datum_ak": "02.11.26", "l_menge": "5", "l_gewicht": "7.85",
        "l_grund_neuteil": "ja", "l_grund_text": "Erstbemusterung nach Werkzeugänderung" + BR + "zweite Zeile: Ø 300 mm",
        "an_mass": "ja", "an_werkstoff": "ja", "l_anl_seiten": "2", "l_anf_erfuellt": "ja",
        "l_name_lief": "Müller", "l_abt_lief": "QS", "l_datum_lief": "13.12.26",
    }
    lines = ["TYP=VDA25", "ID=20261213_0815", "VERSION=2.2", "SEP=;", "ANL=2",
             "PROPS=Müller^Erstmuster für Musterwerke^", "SPERRE=",
             "KOPFSYM=" + lst(header), "KOPFDATA=" + lst(cover.get(s, "") for s in header)]
    rows = {
        "Ergebnisse": [
            {"pos": "1", "merkbez": "Maße", "ok": "i.O.", "bem1": "siehe Anlage"},
            {"pos": "2", "merkbez": "Werkstoff", "ok": "i.O."},
        ],
        "Maßprüfung": [
            {"pos": "1", "merkbez": "Durchmesser", "mass": "L", "art": "202", "sollwert": "300", "ot": "+0.1",
             "ut": "-0.1", "ist1": "300.02;299.98;300.05;300.01;299.97", "ok": "i.O.", "pmittel": "Messschieber"},
            {"pos": "2", "merkbez": "Ebenheit ~2150~", "mass": "F", "art": "101", "sollwert": "0.05",
             "ist1": "0.02;0.03;0.01;0.02;0.04", "ok": "i.O.", "pmittel": "KMG"},
            {"pos": "3", "merkbez": "Position Bohrung", "mass": "F", "art": "109", "sollwert": "0", "ot": "0.2",
             "ist1": "*2/2*0.11:0.10:0.12;0.15:0.14:0.16", "ok": "i.O.", "pmittel": "KMG"},
            {"pos": "4", "merkbez": "Dicke ~2266~ 32", "mass": "L", "art": "Stufe", "sollwert": "32",
             "ot": "0", "ut": "-0.2", "ist1": "*3/3*31.95:31.90:31.97;31.94:31.92:31.96", "ist2": "31.93",
             "ok": "n.i.O.", "bem1": "Nacharbeit" + BR + "Werkzeug korrigiert"},
            {"pos": "5", "merkbez": "Rauheit", "mass": "O", "art": "150", "sollwert": "6.3", "ot": "0",
             "ist1": "4.1;3.9", "ok": "i.O."},
        ],
        "Funktionsprüfung": [
            {"pos": "1", "merkbez": "Einbauprüfung", "spezifikation": "Montage ohne Nacharbeit",
             "ist1": "i.O.", "ok": "i.O.", "format": ATTRIBUTIVE},
        ],
        "Werkstoffprüfung": [],
    }
    for row in rows["Maßprüfung"]:
        row["format"] = VARIABLE
    names = ["Ergebnisse", "Maßprüfung", "Funktionsprüfung", "Werkstoffprüfung"]
    lines += grid_lines(names, grids, [rows[n] if with_lines else [] for n in names])
    lines += ["HIST=1^02.12.26^08:15:00^Müller^^",
              "HIST=2^13.12.26^10:30:12^Müller^Istwerte ergänzt^",
              "HIST=5^13.12.26^11:00:00^Müller^1_Lieferant^",
              attachment("Z-301-AA.pdf"),
              "OLE=https://dms.example/doc;4711;Prüfprotokoll.pdf;1;application/pdf",
              "END"]
    return lines


def write(name, lines, folder=OUT):
    with open(os.path.join(folder, name), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1252"))


# --- the realistic sample: a die-cast bearing housing from two cavities ---------
#
# A supplier's report as it goes to the customer: full cover sheet, the
# supplier's area locked, the customer's decision still open. Dimensions,
# materials and functions carry plain samples, cavity (nest) cells of both
# kinds ("*3/2*": cavity values; "*2/2*": mean first) and attribute results;
# texts hold geometric and mathematical markers ("~<text number>~").

GERMAN, ENGLISH = 0, 1

WORDS = {
    "ok": ("i.O.", "OK"), "nok": ("n.i.O.", "NOK"), "attr": ("i.O.", "appr."),
    "caliper": ("Messschieber", "Caliper"), "cmm": ("KMG", "CMM"), "height": ("Höhenmessgerät", "Height gauge"),
    "plug": ("Grenzlehrdorn", "Plug gauge"), "thread": ("Gewindelehrdorn M8-6H", "Thread plug gauge M8-6H"),
    "rough": ("Tastschnittgerät", "Roughness tester"), "visual": ("Sichtprüfung", "Visual inspection"),
    "radius": ("Radiuslehre", "Radius gauge"), "angle": ("Winkelmesser", "Protractor"),
    "depth": ("Tiefenmaß", "Depth gauge"),
}

# merkbez (de, en), unit, art code (or (de, en): the roughness codes print
# their fixed German kind words, so the English report names the kind in
# its text instead), nominal, upper tol., lower tol., decimals,
# cell kind, gauge; "soll" empty and ut empty: an upper limit only. A
# geometric tolerance (a frame marker ~2150~ to ~2163~ in merkbez) is its
# nominal alone: the printed frame shows the nominal in its value box, and
# the evaluation takes it as the upper limit from zero.
DIMENSIONS = [
    (("Gesamtlänge", "Overall length"), "mm", "200", "148", "+0.2", "-0.2", 2, "nest3", "caliper"),
    (("Gesamtbreite", "Overall width"), "mm", "200", "96", "+0.2", "-0.2", 2, "nest3", "caliper"),
    (("Gesamthöhe", "Overall height"), "mm", "200", "54.5", "+0.15", "-0.15", 2, "nest3", "height"),
    (("Lagersitz Ø 62 H7", "Bearing seat Ø 62 H7"), "mm", "202", "62", "+0.030", "0", 3, "plain", "cmm"),
    (("~2152~ Lagersitz", "~2152~ bearing seat"), "mm", "102", "0.008", "", "", 4, "plain", "cmm"),
    (("~2153~ Lagersitz", "~2153~ bearing seat"), "mm", "103", "0.010", "", "", 4, "plain", "cmm"),
    (("~2157~ Ø 62 zu A", "~2157~ Ø 62 to A"), "mm", "107", "0.02", "", "", 3, "plain", "cmm"),
    (("Befestigungsbohrung Ø 8.5 H12 (4x)", "Mounting hole Ø 8.5 H12 (4x)"), "mm", "202", "8.5", "+0.15", "0", 2, "nest2", "plug"),
    (("~2159~ Bohrungsbild Ø 0.2 A|B", "~2159~ hole pattern Ø 0.2 A|B"), "mm", "109", "0.2", "", "", 3, "nest2", "cmm"),
    (("~2150~ Dichtfläche", "~2150~ sealing face"), "mm", "101", "0.05", "", "", 3, "plain", "cmm"),
    (("~2154~ Flansch zu B", "~2154~ flange to B"), "mm", "108", "0.04", "", "", 3, "plain", "cmm"),
    (("Gewinde M8-6H (6x)", "Thread M8-6H (6x)"), "", "", "", "", "", 0, "attr", "thread"),
    (("Zentrierbohrung Ø 10 F7", "Locating hole Ø 10 F7"), "mm", "202", "10", "+0.028", "+0.013", 3, "plain", "plug"),
    (("Abstand Bohrungsmitten", "Hole centre distance"), "mm", "200", "72", "+0.05", "-0.05", 3, "plain", "cmm"),
    (("Winkel Anschlagfläche", "Stop face angle"), "°", "203", "15", "+0.5", "-0.5", 2, "plain", "angle"),
    (("Übergangsradius R3", "Fillet radius R3"), "mm", "201", "3", "+0.3", "-0.3", 1, "attr", "radius"),
    (("Wandstärke Ölraum", "Wall thickness oil chamber"), "mm", "200", "4", "+0.3", "-0.3", 2, "nest3", "cmm"),
    (("~2162~ Bund zu A", "~2162~ collar to A"), "mm", "112", "0.03", "", "", 3, "plain", "cmm"),
    (("~2155~ Ø 62 zu Ø 40", "~2155~ Ø 62 to Ø 40"), "mm", "110", "0.03", "", "", 3, "plain", "cmm"),
    (("~2156~ Nut zu C", "~2156~ groove to C"), "mm", "111", "0.1", "", "", 3, "plain", "cmm"),
    (("~2161~ Deckelfläche", "~2161~ cover face"), "mm", "105", "0.3", "", "", 2, "nest3", "cmm"),
    (("Lagersitz Rz ~2266~ 6.3", "Roughness bearing seat Rz ~2266~ 6.3"), "µm", ("150", ""), "", "6.3", "", 1, "plain", "rough"),
    (("Rauheit Dichtfläche Ra ~2266~ 1.6", "Roughness sealing face Ra ~2266~ 1.6"), "µm", ("152", ""), "", "1.6", "", 2, "plain", "rough"),
    (("Gratfreiheit Kanten", "Edges free of burrs"), "", "", "", "", "", 0, "attr", "visual"),
    (("Formschräge ~2267~ 1°", "Draft angle ~2267~ 1°"), "°", "203", "1", "", "0", 1, "nest3", "angle"),
    (("Nutbreite", "Groove width"), "mm", "200", "3.2", "+0.1", "0", 2, "plain", "caliper"),
    (("Nuttiefe", "Groove depth"), "mm", "200", "2.4", "+0.05", "-0.05", 2, "plain", "depth"),
    (("Ölkanal Ø 6", "Oil passage Ø 6"), "mm", "202", "6", "+0.1", "-0.1", 2, "nest2", "plug"),
    (("~2159~ Ölkanal Ø 0.3 A|B|C", "~2159~ oil passage Ø 0.3 A|B|C"), "mm", "109", "0.3", "", "", 3, "plain", "cmm"),
    (("Kennzeichnung Sachnummer, Datum, Nest", "Marking part number, date, cavity"), "", "", "", "", "", 0, "attr", "visual"),
]
WALL = 16  # index of the wall thickness: cavity 2 below its lower limit

# merkbez, specification, nominal, upper tol., lower tol., decimals, kind,
# test method (each (de, en) where it is text).
MATERIALS = [
    (("Si-Gehalt in %", "Si content in %"), ("DIN EN 1706, EN AC-46000", "DIN EN 1706, EN AC-46000"), "9.5", "+1.5", "-1.5", 2, "plain1", ("Funkenspektrometer", "Spark spectrometer")),
    (("Cu-Gehalt in %", "Cu content in %"), ("DIN EN 1706, EN AC-46000", "DIN EN 1706, EN AC-46000"), "3", "+1", "-1", 2, "plain1", ("Funkenspektrometer", "Spark spectrometer")),
    (("Fe-Gehalt ~2266~ 1.3 %", "Fe content ~2266~ 1.3 %"), ("DIN EN 1706, EN AC-46000", "DIN EN 1706, EN AC-46000"), "", "1.3", "", 2, "plain1", ("Funkenspektrometer", "Spark spectrometer")),
    (("Mn-Gehalt ~2266~ 0.55 %", "Mn content ~2266~ 0.55 %"), ("DIN EN 1706, EN AC-46000", "DIN EN 1706, EN AC-46000"), "", "0.55", "", 2, "plain1", ("Funkenspektrometer", "Spark spectrometer")),
    (("Mg-Gehalt in %", "Mg content in %"), ("DIN EN 1706, EN AC-46000", "DIN EN 1706, EN AC-46000"), "0.3", "+0.25", "-0.25", 2, "plain1", ("Funkenspektrometer", "Spark spectrometer")),
    (("Zn-Gehalt ~2266~ 1.2 %", "Zn content ~2266~ 1.2 %"), ("DIN EN 1706, EN AC-46000", "DIN EN 1706, EN AC-46000"), "", "1.2", "", 2, "plain1", ("Funkenspektrometer", "Spark spectrometer")),
    (("Härte HBW 2.5/62.5 ~2267~ 80", "Hardness ~2267~ 80 HBW 2.5/62.5"), ("DIN EN ISO 6506-1", "DIN EN ISO 6506-1"), "80", "", "0", 0, "nest3", ("Brinell-Härteprüfer", "Brinell hardness tester")),
    (("Zugfestigkeit Rm ~2267~ 240 MPa", "Tensile strength Rm ~2267~ 240 MPa"), ("DIN EN ISO 6892-1, Probestab", "DIN EN ISO 6892-1, test bar"), "240", "", "0", 0, "plain2", ("Zugversuch", "Tensile test")),
    (("Bruchdehnung A ~2267~ 1 %", "Elongation A ~2267~ 1 %"), ("DIN EN ISO 6892-1, Probestab", "DIN EN ISO 6892-1, test bar"), "1", "", "0", 1, "plain2", ("Zugversuch", "Tensile test")),
    (("Porosität Lagersitz", "Porosity bearing seat"), ("ASTM E505 Stufe 2", "ASTM E505 level 2"), "", "", "", 0, "attr", ("Röntgenprüfung", "X-ray inspection")),
    (("Werkstoffnachweis", "Material certificate"), ("EN 10204 3.1", "EN 10204 3.1"), "", "", "", 0, "attr", ("Zeugnisprüfung", "Certificate review")),
]

# merkbez, requirement, result kind, remark (each (de, en) where it is text).
FUNCTIONS = [
    (("Dichtheit Ölraum", "Leak test oil chamber"),
     ("Druckabfall ~2266~ 2 mbar bei 1.5 bar, 30 s", "Pressure drop ~2266~ 2 mbar at 1.5 bar, 30 s"), "leak", None),
    (("Einpressen Lager 6206", "Press-fit of bearing 6206"), ("Einpresskraft 8 - 14 kN", "Press-in force 8 - 14 kN"), "force", None),
    (("Verschraubung Getriebedeckel", "Gearbox cover bolting"), ("M8, 25 Nm, ohne Setzen", "M8, 25 Nm, no settling"), "attr", None),
    (("Ausdrehmoment Gewinde M8", "Thread stripping torque M8"), ("~2267~ 40 Nm", "~2267~ 40 Nm"), "torque", None),
    (("Passung Zentrierstift", "Dowel pin fit"), ("Montage ohne Nacharbeit", "Assembly without rework"), "attr", None),
    (("Prüflehre Anbindung", "Functional gauge fit"), ("Prüflehre PL-301-117", "Gauge PL-301-117"), "attr", None),
    (("Technische Sauberkeit", "Technical cleanliness"), ("Partikelgröße ~2266~ 600 µm (VDA 19.1)", "VDA 19.1, largest particle ~2266~ 600 µm"), "particle",
     ("Partikel metallisch, Messwerte in µm", "Metallic particles, values in µm")),
    (("Salzsprühnebel", "Salt spray test"), ("DIN EN ISO 9227 NSS 240 h, keine Grundmetallkorrosion", "DIN EN ISO 9227 NSS 240 h, no base metal corrosion"),
     "attr", ("Prüfbericht LAB-26-0412", "Test report LAB-26-0412")),
    (("Einbauversuch Getriebe", "Trial fit in gearbox"), ("Einbau beim Kunden, Werk 2", "Fitting at the customer, plant 2"), "open",
     ("Termin 17.12.26 vereinbart", "Appointment on 17.12.26")),
]


def fmt(v, dec):
    return f"{v:.{dec}f}"


FRAME = re.compile(r"~21(5\d|6[0-3])~")


def limits(soll, ot, ut, name=""):
    """Lower and upper limit; None where there is none."""
    if FRAME.search(name):
        return 0.0, float(soll)
    base = float(soll) if soll else 0.0
    lo = base + float(ut) if ut != "" else None
    hi = base + float(ot) if ot != "" else None
    if lo is None and hi is not None:  # an upper limit only: from the nominal (zero) up
        lo = base
    return lo, hi


def sample(rnd, lo, hi, from_zero):
    """One value inside the limits, nearer the middle for two-sided ones."""
    if lo is not None and hi is not None:
        if from_zero:  # form, position or an upper limit: well inside
            return lo + (hi - lo) * rnd.uniform(0.15, 0.6)
        mid = (lo + hi) / 2
        return mid + (hi - lo) * rnd.uniform(-0.3, 0.3)
    # a lower limit only
    return lo * rnd.uniform(1.1, 1.3)


def cell(rnd, kind, name, soll, ot, ut, dec, lang, cavity2_low=False):
    if kind == "attr":
        return WORDS["attr"][lang]
    lo, hi = limits(soll, ot, ut, name)
    from_zero = lo == 0.0
    if kind == "plain":
        return ";".join(fmt(sample(rnd, lo, hi, from_zero), dec) for _ in range(5))
    offset = (hi - lo) * 0.12 if lo is not None and hi is not None else 0.0
    samples = []
    for _ in range(3):
        a = sample(rnd, lo, hi, from_zero)
        b = sample(rnd, lo, hi, from_zero) - offset
        if cavity2_low:
            b = lo - rnd.uniform(0.02, 0.08)
        a, b = float(fmt(a, dec)), float(fmt(b, dec))
        if kind == "nest2":
            samples.append(":".join(fmt(v, dec) for v in ((a + b) / 2, a, b)))
        else:
            samples.append(fmt(a, dec) + ":" + fmt(b, dec))
    return ("*2/2*" if kind == "nest2" else "*3/2*") + ";".join(samples)


def realistic_rows(lang):
    rnd = random.Random(20261211)
    w = lambda key: WORDS[key][lang]
    masse = []
    for i, (name, unit, art, soll, ot, ut, dec, kind, gauge) in enumerate(DIMENSIONS):
        low = i == WALL
        row = {"pos": str(i + 1), "merkbez": name[lang], "mass": unit, "art": art[lang] if isinstance(art, tuple) else art, "sollwert": soll, "ot": ot, "ut": ut,
               "ist1": cell(rnd, kind, name[lang], soll, ot, ut, dec, lang, low), "ok": w("nok") if low else w("ok"), "pmittel": w(gauge),
               "format": marking(kind)}
        if low:
            row["bem1"] = ("Nest 2 unter UT: Kern nachgearbeitet," + BR + "erneute Bemusterung KW 2/27",
                           "Cavity 2 below lower limit: core reworked," + BR + "resubmission in week 2/27")[lang]
        if kind.startswith("nest"):
            row.setdefault("bem1", ("Werte Nest 1 : Nest 2", "Values cavity 1 : cavity 2")[lang])
        masse.append(row)

    werkstoff = []
    for i, (name, spec, soll, ot, ut, dec, kind, method) in enumerate(MATERIALS):
        if kind in ("plain1", "plain2"):
            lo, hi = limits(soll, ot, ut)
            n = 1 if kind == "plain1" else 2
            ist = ";".join(fmt(sample(rnd, lo, hi, lo == 0.0), dec) for _ in range(n))
        else:
            ist = cell(rnd, kind, name[lang], soll, ot, ut, dec, lang)
        werkstoff.append({"pos": str(i + 1), "merkbez": name[lang], "spezifikation": spec[lang], "sollwert": soll, "ot": ot,
                          "ut": ut, "ist1": ist, "format": marking(kind), "ok": w("ok"), "pmethode": method[lang]})

    funktion = []
    for i, (name, req, kind, remark) in enumerate(FUNCTIONS):
        if kind == "leak":
            ist = "*3/2*" + ";".join(f"{rnd.uniform(0.5, 1.4):.1f}:{rnd.uniform(0.5, 1.4):.1f}" for _ in range(3))
        elif kind == "force":
            ist = ";".join(f"{rnd.uniform(10.2, 12.4):.1f}" for _ in range(5))
        elif kind == "torque":
            ist = ";".join(f"{rnd.uniform(48, 57):.0f}" for _ in range(3))
        elif kind == "particle":
            ist = ";".join(f"{rnd.uniform(320, 470):.0f}" for _ in range(3))
        elif kind == "open":
            ist = ""
        else:
            ist = w("attr")
        row = {"pos": str(i + 1), "merkbez": name[lang], "spezifikation": req[lang], "ist1": ist, "format": marking(kind),
               "ok": "" if kind == "open" else w("ok")}
        if remark:
            row["bem1"] = remark[lang]
        funktion.append(row)

    ergebnisse = [
        {"pos": "1", "merkbez": ("Maßprüfung", "Dimensional test")[lang], "ok": w("nok"),
         "bem1": (f"{len(DIMENSIONS)} Merkmale, Pos. {WALL + 1} Wandstärke Nest 2 unter UT",
                  f"{len(DIMENSIONS)} characteristics, no. {WALL + 1} wall thickness cavity 2 below limit")[lang]},
        {"pos": "2", "merkbez": ("Werkstoffprüfung", "Material test")[lang], "ok": w("ok"),
         "bem1": ("Werkstoffzeugnis 3.1 liegt bei", "Certificate 3.1 enclosed")[lang]},
        {"pos": "3", "merkbez": ("Funktionsprüfung", "Functional test")[lang], "ok": w("ok"),
         "bem1": ("Einbauversuch beim Kunden offen", "Trial fit at the customer open")[lang]},
    ]
    return [ergebnisse, masse, funktion, werkstoff]


def realistic_cover(lang):
    de = lang == GERMAN
    return {
        "l_b_nr": "EMPB-2026-1142", "l_b_datum": "11.12.26", "l_lieferant": "Hallberg Druckguss GmbH",
        "l_lief_nr": "70031542", "l_standort": "Werk Neustadt, Halle 4" if de else "Neustadt plant, hall 4",
        "l_kunde": "Musterwerke AG", "l_werk": "Werk 2, Tor 5" if de else "Plant 2, gate 5",
        "l_sach_nr": "4G0 301 117 C", "l_benennung": "Lagergehäuse Getriebe" if de else "Gearbox bearing housing",
        "l_zeichnr": "Z-301-117", "l_zch_ak": "C", "l_datum_ak": "14.10.26", "l_bestell_nr": "4500118273",
        "l_menge": "10", "l_lieferschein": "LS-26-08817", "l_gewicht": "1.42",
        "l_grund_neuteil": "nein", "l_grund_produkt": "ja", "l_grund_prozess": "ja", "l_grund_lieferant": "nein",
        "l_grund_standort": "nein", "l_grund_pause": "nein", "l_grund_sonst": "nein",
        "l_grund_text": ("Zeichnungsänderung Index C: Lagersitz Ø 62 H7 statt J7," + BR +
                         "Befestigungsbohrungen ~2159~ Ø 0.2 statt Ø 0.3; neuer Kern im Nest 2." if de else
                         "Drawing change index C: bearing seat Ø 62 H7 instead of J7," + BR +
                         "mounting holes ~2159~ Ø 0.2 instead of Ø 0.3; new core in cavity 2."),
        "an_mass": "ja", "an_funktion": "ja", "an_werkstoff": "ja", "l_anl_seiten": "3",
        "l_anf_erfuellt": "nein", "l_name_lief": "Vogt", "l_abt_lief": "Qualitätssicherung" if de else "Quality assurance",
        "l_tel_lief": "+49 6321 4470-215", "l_mail_lief": "k.vogt@hallberg-druckguss.example", "l_datum_lief": "11.12.26",
        "l_zch_lief": "kvogt", "ungueltig": "nein",
    }


def realistic(header, grids, lang):
    """The English report names its language behind the type key, as the
    program writes it: it is read against daten/vda25eng.zrp and its mask."""
    de = lang == GERMAN
    cover = realistic_cover(lang)
    lines = ["TYP=VDA25" + ("" if de else "eng"), "ID=20261124_0912", "VERSION=2.2", "SEP=;", "ANL=2",
             "PROPS=Vogt^" + ("Erstmusterprüfbericht Lagergehäuse Index C" if de else
                              "Initial sample report bearing housing index C") + "^", "SPERRE=",
             "KOPFSYM=" + lst(header), "KOPFDATA=" + lst(cover.get(s, "") for s in header)]
    names = ["Ergebnisse", "Maßprüfung", "Funktionsprüfung", "Werkstoffprüfung"] if de else ["Results", "Dimensions", "Functions", "Materials"]
    rows = realistic_rows(lang)
    # The grid order of the mask: results, dimensions, functions, materials.
    lines += grid_lines(names, grids, rows)
    area = "1_Lieferant" if de else "1_Supplier"
    lines += ["HIST=2^24.11.26^09:12:40^Vogt^^",
              "HIST=2^02.12.26^14:05:11^Vogt^" + ("Istwerte Maße und Werkstoff" if de else "Actual values dimensions and materials") + "^",
              "HIST=1^10.12.26^16:41:03^Vogt^^",
              "HIST=5^11.12.26^08:30:27^Vogt^" + area + "^",
              "HIST=4^11.12.26^08:34:52^Vogt^^",
              attachment("Z-301-117_C.pdf"),
              attachment("KMG-Protokoll_EMPB-2026-1142.pdf"),
              "END"]
    return lines


# --- the master copy daten\Beispiel2.bfr -----------------------------------------
#
# What a supplier copies into every new report: its own cover data and the
# characteristic lines it checks on every die-cast part, without results.

def master(header, grids):
    cover = {s: v for s, v in realistic_cover(GERMAN).items()
             if s in ("l_lieferant", "l_lief_nr", "l_standort", "l_kunde", "l_werk", "l_name_lief", "l_abt_lief",
                      "l_tel_lief", "l_mail_lief", "an_mass", "an_funktion", "an_werkstoff")}
    ergebnisse = [{"pos": "1", "merkbez": "Maßprüfung"}, {"pos": "2", "merkbez": "Werkstoffprüfung"},
                  {"pos": "3", "merkbez": "Funktionsprüfung"}]
    masse = [
        {"pos": "1", "merkbez": "Allgemeintoleranzen ISO 2768-mK", "pmittel": "KMG", "format": VARIABLE},
        {"pos": "2", "merkbez": "Gratfreiheit Kanten", "pmittel": "Sichtprüfung", "format": ATTRIBUTIVE},
        {"pos": "3", "merkbez": "Entformungsschräge ~2267~ 1°", "mass": "°", "art": "203", "sollwert": "1", "ut": "0",
         "pmittel": "Winkelmesser", "format": VARIABLE},
        {"pos": "4", "merkbez": "Rauheit Dichtfläche Ra ~2266~ 1.6", "mass": "µm", "art": "152", "ot": "1.6",
         "pmittel": "Tastschnittgerät", "format": VARIABLE},
        {"pos": "5", "merkbez": "~2150~ Dichtfläche", "mass": "mm", "art": "101", "sollwert": "0.05",
         "pmittel": "KMG", "format": VARIABLE},
        {"pos": "6", "merkbez": "Kennzeichnung Sachnummer, Datum, Nest", "pmittel": "Sichtprüfung",
         "bem1": "Schlagzahlen Nest 1 und 2" + BR + "Datumsuhr Monat/Jahr", "format": ATTRIBUTIVE},
    ]
    funktion = [{"pos": str(i + 1), "merkbez": FUNCTIONS[k][0][0], "spezifikation": FUNCTIONS[k][1][0],
                 "format": marking(FUNCTIONS[k][2])}
                for i, k in enumerate((0, 6, 7, 2))]
    werkstoff = [{"pos": str(i + 1), "merkbez": name[0], "spezifikation": spec[0], "sollwert": soll, "ot": ot, "ut": ut,
                  "format": marking(kind), "pmethode": method[0]}
                 for i, (name, spec, soll, ot, ut, dec, kind, method) in enumerate(MATERIALS)]
    lines = ["TYP=VDA25", "ID=20260105_0800", "VERSION=2.2", "SEP=;", "ANL=0",
             "PROPS=Vogt^Kopiervorlage Lieferantendaten und Standardmerkmale Druckguss^", "SPERRE=",
             "KOPFSYM=" + lst(header), "KOPFDATA=" + lst(cover.get(s, "") for s in header)]
    lines += grid_lines(["Ergebnisse", "Maßprüfung", "Funktionsprüfung", "Werkstoffprüfung"], grids, [ergebnisse, masse, funktion, werkstoff])
    lines += ["HIST=2^05.01.26^08:00:00^Vogt^" + "Kopiervorlage angelegt" + "^", "END"]
    return lines


# --- the cavity sample: report type tulvor_neu (cavity mode) -------------------
#
# Three dimension part reports whose measured-value cells hold one value per
# cavity with its ratings behind "°": the first two with a defect type and
# seven ratings (FA, ZA, nQr., Mn, Mn.n., Sk, KE), the third with eight (WA,
# ZA, EF, nQr., Mn, Mn.n., Sk, KE). Summary columns follow the cells.

DEG = "\u00b0"


def cavities(values, ratings=None, mode=3, fields=8):
    ratings = ratings or {}
    out = "*%d/%d*" % (mode, len(values))
    for k, v in enumerate(values):
        out += v + DEG + DEG.join(ratings.get(k + 1, [""] * fields)) + ":"
    return out


def nester_report():
    header, grids = mask_symbols(os.path.join(DATEN, "tulvor_neu.msk"))
    cover = {"l_b_nr": "NB-2026-0417", "l_b_datum": "12.12.26", "l_lieferant": "Hallberg Druckguss GmbH",
             "l_kunde": "Musterwerke AG", "l_sach_nr": "4G0 301 117 C", "l_benennung": "Lagergehäuse Getriebe",
             "l_zeichnr": "Z-301-117", "prueferg_l_a1": "Istmaße Lieferant (3 Nester)",
             "prueferg_cts_a1": "Istmaße Kunde", "l_name_lief": "Vogt", "l_datum_lief": "12.12.26"}
    lines = ["TYP=tulvor_neu", "ID=20261212_0417", "VERSION=2.2", "SEP=;", "ANL=0",
             "PROPS=Vogt^Nesterbewertung Lagergehäuse^", "SPERRE=",
             "KOPFSYM=" + lst(header), "KOPFDATA=" + lst(cover.get(s, "") for s in header)]
    seven = lambda fa="", za="", nqr="", mn="", mnn="", sk="", ke="": [fa, za, nqr, mn, mnn, sk, ke]
    anlage_v = [
        {"pos": "1", "merkbez": "Gesamtlänge", "mass": "L", "sollwert": "148", "ot": "+0.2", "ut": "-0.2",
         "pmittel": "Messschieber", "ist1": cavities(["148.05", "147.98", "148.12"], fields=7)},
        {"pos": "2", "merkbez": "Gesamtbreite", "mass": "L", "sollwert": "96", "ot": "+0.2", "ut": "-0.2",
         "pmittel": "Messschieber", "ist1": cavities(["95.93", "95.70", "96.05"], fields=7), "bem1": "Nest 2 unter UT"},
        {"pos": "3", "merkbez": "Gesamthöhe", "mass": "L", "sollwert": "54.5", "ot": "+0.15", "ut": "-0.15",
         "pmittel": "Höhenmessgerät", "ist1": cavities(["54.51", "54.49", "54.55"], {1: seven("Oxidation", "X")}, fields=7),
         "frei1": "Oxidation", "zchganp": "x"},
        {"pos": "4", "merkbez": "Lagersitz Ø 62 H7", "mass": "L", "sollwert": "62", "ot": "+0.030", "ut": "0",
         "pmittel": "KMG", "ist1": "62.012", "ok": "x"},
        {"pos": "5", "merkbez": "Wandstärke", "mass": "L", "sollwert": "3.5", "ot": "+0.3", "ut": "-0.3",
         "pmittel": "Ultraschall", "ist1": "*3/3*"},
        {"pos": "6", "merkbez": "Oberflächenrauheit Rz", "mass": "O", "sollwert": "16", "ot": "0",
         "pmittel": "Tastschnittgerät", "ist1": "n.M.", "bem1": "Messgerät in Kalibrierung"},
    ]
    anlage_n1 = [
        {"pos": "1", "merkbez": "Gesamtbreite", "mass": "L", "sollwert": "96", "ot": "+0.2", "ut": "-0.2",
         "pmittel": "Messschieber", "ist1": cavities(["95.98", "95.91", "96.02"], fields=7)},
        {"pos": "2", "merkbez": "Befestigungsbohrung Ø 8.5", "mass": "L", "sollwert": "8.5", "ot": "+0.15",
         "ut": "0", "pmittel": "Grenzlehrdorn", "ist1": cavities(["8.56", "8.61", "8.68"], fields=7)},
    ]
    eight = lambda wa="", za="", ef="", nqr="", mn="", mnn="", sk="", ke="": [wa, za, ef, nqr, mn, mnn, sk, ke]
    anlage06 = [
        {"pos": "1", "merkbez": "Gesamtlänge", "mass": "L", "sollwert": "148", "ot": "+0.2", "ut": "-0.2",
         "pmittel": "Messschieber", "ist1": cavities(["148.01", "148.22", "147.95"], {2: eight(za="X")}, mode=2),
         "zchganp": "x"},
        {"pos": "2", "merkbez": "Gesamthöhe", "mass": "L", "sollwert": "54.5", "ot": "+0.15", "ut": "-0.15",
         "pmittel": "Höhenmessgerät", "ist1": cavities(["54.52", "54.47", "54.50"], mode=2)},
        {"pos": "3", "merkbez": "Lagersitz Ø 62 H7", "mass": "L", "sollwert": "62", "ot": "+0.030", "ut": "0",
         "pmittel": "KMG", "ist1": "62.018"},
    ]
    lines += grid_lines(["Anlage01/V", "Anlage01/N1", "Anlage06"], grids, [anlage_v, anlage_n1, anlage06])
    lines += ["HIST=1^10.12.26^07:30:00^Vogt^^", "HIST=2^12.12.26^14:05:40^Vogt^Istwerte der Nester erfasst^", "END"]
    return lines


def zeichnung_report():
    """A report of drawing characteristics: two balloons of the housing's
    drawing already taken over, with their stamps in wert_1 to wert_4."""
    header, grids = mask_symbols(os.path.join(DATEN, "zeichnung.msk"))
    cover = {"l_b_nr": "ZM-2026-1214", "l_lieferant": "Hallberg Druckguss GmbH", "l_kunde": "Musterwerke AG",
             "l_sach_nr": "4G0 301 117 C", "l_zeichnr": "Z-301-117", "l_name_lief": "Vogt"}
    lines = ["TYP=zeichnung", "ID=20261214_1214", "VERSION=2.2", "SEP=;", "ANL=0",
             "PROPS=Vogt^Merkmale aus der Zeichnung^", "SPERRE=",
             "KOPFSYM=" + lst(header), "KOPFDATA=" + lst(cover.get(s, "") for s in header)]
    merkmale = [
        {"pos": "1", "merkbez": "Gesamtlänge", "sollwert": "148", "ot": "0.2", "ut": "-0.2", "mass": "mm",
         "wert_1": "120.5", "wert_2": "40", "wert_3": "1", "wert_4": "Gehaeuse.dxf"},
        {"pos": "2", "merkbez": "Lagersitz Ø 62 H7", "sollwert": "62", "ot": "0.03", "ut": "0", "mass": "mm",
         "wert_1": "88", "wert_2": "61.25", "wert_3": "4", "wert_4": "Gehaeuse.dxf"},
    ]
    lines += grid_lines(["Zeichnungsmerkmale"], grids, [merkmale])
    lines += ["HIST=1^14.12.26^09:00:00^Vogt^^", "END"]
    return lines


if __name__ == "__main__":
    write_attachments()
    header, grids = mask_symbols()
    write("vda25_erstmuster.bfr", report(header, grids, True))
    write("vda25_deckblatt.bfr", report(header, grids, False))
    write("vda25_lagergehaeuse.bfr", realistic(header, grids, GERMAN))
    eng_header, eng_grids = mask_symbols(os.path.join(DATEN, "vda25eng.msk"))
    write("vda25eng_bearing_housing.bfr", realistic(eng_header, eng_grids, ENGLISH))
    write("Beispiel2.bfr", master(header, grids), DATEN)
    write("tulvor_neu_nester.bfr", nester_report())
    write("zeichnung_merkmale.bfr", zeichnung_report())
