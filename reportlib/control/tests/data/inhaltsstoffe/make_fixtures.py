#!/usr/bin/env python3
"""Writes the report type STOFFTEST and its reports for the copy tests
(MaterialSheetCopyTest.cpp): python3 make_fixtures.py

daten/stofftest.zrp, daten/stofftest.msk: cover fields with the ingredient
  symbols blei_in, cadmium_in and chemg_ok; part reports "Maßprüfung", the
  material data sheet "Inhaltsstoffe" and the ingredients sheet
  "Inhaltsstoffe 1"; the sample installation's drawing forms.
stoff_vorlage.bfr: the master, its header symbols in an order of their own,
  ingredient values and a line in every part report.
stoff_bericht.bfr: an open report with a value for lead and a line on its
  material data sheet; stoff_ohne_inhalt.bfr: the same without any
  ingredient value.
Characteristic lines are written in the host's column order, which the
report library reads from reportlib/model/ReportFileFormat.cpp."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
FORMAT = os.path.join(HERE, "../../../../model/ReportFileFormat.cpp")


def host_columns():
    src = open(FORMAT, encoding="utf-8").read()
    body = re.search(r"QString HostSpaltenStandard\(\)\s*\{\s*return QStringLiteral\((.*?)\);", src, re.S).group(1)
    return "".join(re.findall(r'"([^"]*)"', body)).split("^")[:-1]


COLUMNS = host_columns()


def merk(values):
    row = [""] * len(COLUMNS)
    for sym, v in values.items():
        row[COLUMNS.index(sym)] = v
    return "MERK=" + "^".join(row) + "^"


def write(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


write("daten/stofftest.zrp", [
    "; Report type with a material data sheet for the copy tests.",
    "NAME=STOFFTEST", "INDEX=1", "NACHKOMMA=3",
    "TEILBERICHT=Maßprüfung", "TEILBERICHT=Inhaltsstoffe", "TEILBERICHT=Inhaltsstoffe 1",
    "KOPFSYM=l_b_nr:Bericht-Nr.", "KOPFSYM=l_lieferant:Lieferant", "KOPFSYM=blei_in:Blei",
    "KOPFSYM=cadmium_in:Cadmium", "KOPFSYM=chemg_ok:Chemikaliengesetz erfüllt",
    "DISFORM=zeichnung_deckblatt.frm", "DISFORM=zeichnung_merkmale.frm", "SPRACHE=Deutsch",
    "SEITE=zeichnung_deckblatt", "SEITE=zeichnung_merkmale", "SEITE=zeichnung_merkmale", "SEITE=zeichnung_merkmale",
    "DIALOG=stofftest.msk",
])
write("daten/stofftest.msk", [
    "; Input mask of the report type STOFFTEST: the cover and one grid per part report.",
    "<KOPF>",
    "POSI=Bericht-Nr.,l_b_nr,-1,0,2200,285,30,73,1,0,,3,,,,,1",
    "POSI=Lieferant,l_lieferant,-1,0,3600,285,60,73,1,0,,3,,,,,1",
    "POSI=Blei,blei_in,-1,0,1100,285,20,73,1,0,,,,,,,1",
    "POSI=Cadmium,cadmium_in,-1,0,1100,285,20,73,1,0,,,,,,,1",
    "POSI=Chemikaliengesetz,chemg_ok,-1,0,1100,285,8,73,1,0,,,,,,,1",
    "POSI=,,-1,-1,-1,-1,15,1000,2,0,,,,,masse,500,",
    "POSI=,,-1,-1,-1,-1,15,1000,3,0,,,,,stoffe,500,",
    "POSI=,,-1,-1,-1,-1,15,1000,4,0,,,,,stoffe1,500,",
    "<SCROLL>",
    "POSI=pos,Nr.,5,500,0,G,1,1,1,0,",
    "POSI=merkbez,Merkmal,60,2200,0,I,0,1,1,0,",
    "POSI=sollwert,Sollwert,20,1000,0,I,0,0,1,0,",
    "<SCROLL>",
    "POSI=pos,Nr.,5,500,0,G,1,1,1,0,",
    "POSI=stoff_bez,Stoff,60,2200,0,I,0,1,1,0,",
    "POSI=gehalt,Gehalt,20,1000,0,I,0,0,1,0,",
    "<SCROLL>",
    "POSI=pos,Nr.,5,500,0,G,1,1,1,0,",
    "POSI=stoff_bez,Stoff,60,2200,0,I,0,1,1,0,",
    "POSI=cas_nr,CAS-Nr.,20,1000,0,I,0,0,1,0,",
    "SEITEN=&Deckblatt^&Maße^&Inhaltsstoffe^&Inhaltsstoffe 1",
    "STP=4",
])

PARTS = ["BERICHT=Maßprüfung", "TBSYM=pos^merkbez^sollwert^"]
SHEET = ["BERICHT=Inhaltsstoffe", "TBSYM=pos^stoff_bez^gehalt^"]
INGREDIENTS = ["BERICHT=Inhaltsstoffe 1", "TBSYM=pos^stoff_bez^cas_nr^"]

write("stoff_vorlage.bfr", [
    "TYP=stofftest", "ID=20261215_0101", "VERSION=2.2", "SEP=;", "ANL=0", "PROPS=Vogt^Vorlage^", "SPERRE=",
    "KOPFSYM=l_lieferant^chemg_ok^l_b_nr^cadmium_in^blei_in^",
    "KOPFDATA=Gießerei Vorlage^ja^V-1^0,002^0,01^",
    *PARTS, merk({"pos": "1", "merkbez": "Länge", "sollwert": "10"}), merk({"pos": "2", "merkbez": "Breite", "sollwert": "20"}),
    *SHEET, merk({"pos": "1", "stoff_bez": "Zink", "gehalt": "95"}),
    *INGREDIENTS, merk({"pos": "1", "stoff_bez": "Blei", "cas_nr": "7439-92-1"}),
    "HIST=1^15.12.26^01:01:00^Vogt^^", "END",
])
for name, ident, data in (("stoff_bericht.bfr", "20261215_0202", "B-2^Gießerei Bericht^0,5^^^"),
                          ("stoff_ohne_inhalt.bfr", "20261215_0303", "B-3^Gießerei Bericht^^^^")):
    write(name, [
        "TYP=stofftest", "ID=" + ident, "VERSION=2.2", "SEP=;", "ANL=0", "PROPS=Kern^Bericht^", "SPERRE=",
        "KOPFSYM=l_b_nr^l_lieferant^blei_in^cadmium_in^chemg_ok^", "KOPFDATA=" + data,
        *PARTS, merk({"pos": "1", "merkbez": "Höhe", "sollwert": "5"}),
        *SHEET, merk({"pos": "1", "stoff_bez": "Kupfer", "gehalt": "60"}),
        *INGREDIENTS,
        "HIST=1^15.12.26^02:02:00^Kern^^", "END",
    ])
