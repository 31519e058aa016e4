#!/usr/bin/env python3
"""Writes the sample reports of this folder (Windows-1252, CR LF).

Run from the repository root:  python3 examples/make_examples.py
The cover and column symbols are read from the sample report type
resources/install/daten/vda25.msk, so the files load against it.
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MSK = os.path.join(ROOT, "resources", "install", "daten", "vda25.msk")
OUT = os.path.dirname(os.path.abspath(__file__))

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


def mask_symbols():
    header, grids, section = [], [], None
    for raw in open(MSK, encoding="cp1252"):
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


def report(header, grids, with_lines, host=None):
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
        "Maße": [
            {"pos": "1", "merkbez": "Durchmesser", "mass": "L", "art": "202", "sollwert": "300", "ot": "+0.1",
             "ut": "-0.1", "ist1": "300.02;299.98;300.05;300.01;299.97", "ok": "i.O.", "pmittel": "Messschieber"},
            {"pos": "2", "merkbez": "Ebenheit ~2150~", "mass": "F", "art": "101", "sollwert": "0", "ot": "0.05",
             "ist1": "0.02;0.03;0.01;0.02;0.04", "ok": "i.O.", "pmittel": "KMG"},
            {"pos": "3", "merkbez": "Position Bohrung", "mass": "F", "art": "109", "sollwert": "0", "ot": "0.2",
             "ist1": "*2/2*0.11:0.10:0.12;0.15:0.14:0.16", "ok": "i.O.", "pmittel": "KMG"},
            {"pos": "4", "merkbez": "Dicke ~2266~ 32", "mass": "L", "art": "Stufe", "sollwert": "32",
             "ot": "0", "ut": "-0.2", "ist1": "*3/3*31.95:31.90:31.97;31.94:31.92:31.96", "ist2": "31.93",
             "ok": "n.i.O.", "bem1": "Nacharbeit" + BR + "Werkzeug korrigiert"},
            {"pos": "5", "merkbez": "Rauheit", "mass": "O", "art": "150", "sollwert": "6.3", "ot": "0",
             "ist1": "4.1;3.9", "ok": "i.O."},
        ],
        "Funktion": [
            {"pos": "1", "merkbez": "Einbauprüfung", "spezifikation": "Montage ohne Nacharbeit",
             "ist1": "i.O.", "ok": "i.O."},
        ],
        "Werkstoff": [],
    }
    names = ["Ergebnisse", "Maße", "Funktion", "Werkstoff"]
    host_syms = host.split("^")[:-1] if host else None
    for name, syms in zip(names, grids):
        lines.append("BERICHT=" + name)
        lines.append("TBSYM=" + lst(syms))
        for row in (rows[name] if with_lines else []):
            if host_syms:
                lines.append("MERK=" + lst(row.get(s, "") if s in syms else "" for s in host_syms))
            else:
                lines.append("MERK=" + lst(row.get(s, "") for s in syms))
    lines += ["HIST=1^02.12.26^08:15:00^Müller^^",
              "HIST=2^13.12.26^10:30:12^Müller^Istwerte ergänzt^",
              "HIST=5^13.12.26^11:00:00^Müller^1_Lieferant^",
              "OLE=C:\\Zarp\\Anlagen\\Z-301-AA.pdf",
              "OLE=https://dms.example/doc;4711;Prüfprotokoll.pdf;1;application/pdf",
              "END"]
    return lines


def write(name, lines):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1252"))


if __name__ == "__main__":
    header, grids = mask_symbols()
    write("vda25_erstmuster.bfr", report(header, grids, True))
    write("vda25_deckblatt.bfr", report(header, grids, False))
    write("vda25_erstmuster_host165.bfr", report(header, grids, True, HOST165))
