#!/usr/bin/env python3
"""Generates the print forms of the sample report type VDA25 (cover sheet and
the part reports results, dimensions, functions and materials, in German and
English) into the bundled installation:

  daten/vda25_<form>_<lang>.frm   print form definition (POS=, SPOS=, GEOM=)
  daten/vda25_<form>_<lang>.kdn   calibration (stretch, shift, logo)
  vorlagen/vda25_<form>_<lang>.svg  form picture for screen and printer
  vorlagen/vda25_<form>_<lang>.xml  the same form as PDF background template
  vorlagen/vda25_logo.svg           the logo the calibrations name

Each form is drawn once, in millimetres on an A4 portrait page, after the
layout of the published VDA volume 2 forms; the SVG, the XML template and the
field positions of the definition are all written from that one drawing, so
screen, paper and PDF agree. Form units are twips (1 mm = 1440 / 25.4).

Run from the repository root:  python3 tools/make_vda_forms.py
"""

import os
from xml.sax.saxutils import escape, quoteattr

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "install")
PAGE_W_MM, PAGE_H_MM = 210.0, 297.0
TWIPS_PER_MM = 1440.0 / 25.4
FORM_W, FORM_H = 11906, 16838
LEFT, RIGHT = 15.0, 195.0
FONT = "Arial"
# Field texts are measured (wrapped, shrunk) in the screen size and drawn on
# paper and PDF in the print size; the two must be the same or every text
# drawn larger than it was measured runs across its column border. Whole
# points only: PDF text is drawn in whole points, and the 96-dpi measuring
# surface measures 8 pt as 11 px (8.25 pt, a little wider than drawn) but
# 7 pt as 9 px (6.75 pt, narrower than drawn).
TEXT_SIZE = 8
# Where a signature date field places the signer's picture (form units).
SIGN_DX, SIGN_DY, SIGN_W, SIGN_H = 2000, -300, 2300, 500
SIGN_TEXT_Y = 5.4
SIGNER_W = 22.0


def tw(mm):
    return int(round(mm * TWIPS_PER_MM))


class Form:
    """One form page: drawing primitives in mm plus head fields and grid."""

    def __init__(self, name, title, teil, lang):
        self.name, self.title, self.teil, self.lang = name, title, teil, lang
        self.items = []       # ("line"|"rect"|"text", dict)
        self.pos = []         # POS= fields
        self.spos = []        # SPOS= fields
        self.geom = None

    # --- drawing ---------------------------------------------------------
    def line(self, x1, y1, x2, y2, width=0.5):
        self.items.append(("line", dict(x1=x1, y1=y1, x2=x2, y2=y2, w=width)))

    def rect(self, x, y, w, h, width=0.5, fill=None):
        self.items.append(("rect", dict(x=x, y=y, w=w, h=h, lw=width, fill=fill)))

    def text(self, x, y, s, size=6.0, bold=False, align=0):
        """y is the baseline; align 0 start, 2 middle, 1 end."""
        self.items.append(("text", dict(x=x, y=y, s=s, size=size, bold=bold, align=align)))

    # --- fields ----------------------------------------------------------
    def head(self, sym, x, y, w, h=8.0, label=None, rows="", delim="", size=0, bold="", text_y=3.0):
        """A labelled box with a head field printed below its label."""
        self.rect(x, y, w, h)
        if label:
            self.text(x + 1.0, y + 2.6, label, 5.5)
        self.pos.append((sym, delim, tw(x + 1.0), tw(w - 2.0), tw(y + text_y), 0, rows, "", size, bold))

    def signed(self, sym, x, y, w, h, date_label, sign_label, right, signer=None):
        """A signature date field and the signature box beside it, reaching
        to `right`. The signer's picture stands 2000 form units right of the
        date and 300 above it, 2300 wide and 500 high: the date is written
        low in its box so the picture fills the signature box. The signer's
        login, when the form shows it, stands at the box's right end."""
        self.head(sym, x, y, w, h, date_label, text_y=SIGN_TEXT_Y)
        self.rect(x + w, y, right - x - w, h)
        self.text(right - 1.0, y + 2.6, sign_label, 5.5, align=1)
        left = (tw(x + 1.0) + SIGN_DX) / TWIPS_PER_MM
        top = (tw(y + SIGN_TEXT_Y) + SIGN_DY) / TWIPS_PER_MM
        end = right - SIGNER_W if signer else right
        assert x + w <= left and left + SIGN_W / TWIPS_PER_MM <= end, sym
        assert y <= top and top + SIGN_H / TWIPS_PER_MM <= y + h + 0.1, sym
        if signer:
            self.pos.append((signer, "", tw(end + 1.0), tw(SIGNER_W - 2.0), tw(y + SIGN_TEXT_Y), 0, "", "", 0, ""))

    def check(self, sym, x, y, label):
        """A check box whose field prints a cross for a "yes" value."""
        self.rect(x, y, 3.5, 3.5, 0.4)
        self.text(x + 5.0, y + 2.9, label, 7.5)
        self.pos.append((sym, "#ja", tw(x + 0.7), tw(3.0), tw(y - 0.3), 0, "", "", 0, ""))

    def bar(self, y, label, h=5.0):
        self.rect(LEFT, y, RIGHT - LEFT, h, 0.5, fill="D9D9D9")
        self.text(LEFT + 1.5, y + h - 1.4, label, 8.0, bold=True)

    def page_field(self, x, y, words):
        """'Page x of y' with the page number codes aktb and anzb."""
        self.text(x, y + 3.2, words[0], 7.5)
        self.pos.append(("aktb", "", tw(x + 9.0), tw(7.0), tw(y), 0, "", "", 0, ""))
        self.text(x + 17.0, y + 3.2, words[1], 7.5)
        self.pos.append(("anzb", "", tw(x + 22.0), tw(7.0), tw(y), 0, "", "", 0, ""))

    def title_band(self, subtitle, texts):
        self.rect(LEFT, 12.0, RIGHT - LEFT, 18.0, 0.7)
        self.line(45.0, 12.0, 45.0, 30.0)
        self.line(145.0, 12.0, 145.0, 30.0)
        self.text(30.0, 22.0, texts["logo"], 6.0, align=2)
        self.text(95.0, 19.0, texts["title1"], 10.0, bold=True, align=2)
        self.text(95.0, 24.0, texts["title2"], 8.0, align=2)
        self.text(95.0, 28.3, subtitle, 9.0, bold=True, align=2)
        self.text(146.0, 15.0, texts["b_nr"], 5.5)
        self.pos.append(("l_b_nr", "", tw(146.0), tw(48.0), tw(15.6), 0, "", "", 0, "bold"))
        self.line(145.0, 21.0, 195.0, 21.0)
        self.page_field(146.0, 22.5, texts["page"])

    # --- output ----------------------------------------------------------
    def svg(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<!-- Generated by tools/make_vda_forms.py; units: twips -->',
               f'<svg xmlns="http://www.w3.org/2000/svg" width="210mm" height="297mm" '
               f'viewBox="0 0 {FORM_W} {FORM_H}">',
               f'<rect x="0" y="0" width="{FORM_W}" height="{FORM_H}" fill="#ffffff"/>',
               '<g fill="none" stroke="#000000" stroke-linecap="square">']
        for kind, d in self.items:
            if kind == "line":
                out.append(f'<line x1="{tw(d["x1"])}" y1="{tw(d["y1"])}" x2="{tw(d["x2"])}" y2="{tw(d["y2"])}" '
                           f'stroke-width="{d["w"] * 20:g}"/>')
            elif kind == "rect":
                fill = f' fill="#{d["fill"]}"' if d["fill"] else ""
                out.append(f'<rect x="{tw(d["x"])}" y="{tw(d["y"])}" width="{tw(d["x"] + d["w"]) - tw(d["x"])}" '
                           f'height="{tw(d["y"] + d["h"]) - tw(d["y"])}" stroke-width="{d["lw"] * 20:g}"{fill}/>')
            else:
                anchor = {0: "start", 2: "middle"}.get(d["align"], "end")
                weight = ' font-weight="bold"' if d["bold"] else ""
                out.append(f'<text x="{tw(d["x"])}" y="{tw(d["y"])}" font-family="{FONT}" '
                           f'font-size="{d["size"] * 20:g}" text-anchor="{anchor}" fill="#000000" stroke="none"'
                           f'{weight}>{escape(d["s"])}</text>')
        out.append("</g>")
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def xml(self):
        def color(rgb):
            # Windows colour value as text: blue, green, red hex pairs after "&H0".
            r, g, b = rgb[0:2], rgb[2:4], rgb[4:6]
            return "&H0" + b + g + r

        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<!-- Generated by tools/make_vda_forms.py; units: millimetres, points -->',
               '<FORMULAR STRETCHPDFX="0" STRETCHPDFY="0" XOFFSET="0" YOFFSET="0">']
        for z, (kind, d) in enumerate(self.items, start=1):
            if kind == "line":
                attrs = dict(ZPOSITION=z, X1=f'{d["x1"]:g}', Y1=f'{d["y1"]:g}', X2=f'{d["x2"]:g}', Y2=f'{d["y2"]:g}',
                             LINEWIDTH=f'{d["w"]:g}', COLOR=color("000000"))
                tag = "LINIE"
            elif kind == "rect":
                attrs = dict(ZPOSITION=z, LEFT=f'{d["x"]:g}', TOP=f'{d["y"]:g}', WIDTH=f'{d["w"]:g}',
                             HEIGHT=f'{d["h"]:g}', LINEWIDTH=f'{d["lw"]:g}', COLOR=color("000000"),
                             USEFILLCOLOR=1 if d["fill"] else 0)
                if d["fill"]:
                    attrs["FILLCOLOR"] = color(d["fill"])
                tag = "RECHTECK"
            else:
                attrs = dict(ZPOSITION=z, LEFT=f'{d["x"]:g}', TOP=f'{d["y"]:g}', TEXT=d["s"], FCOLOR=color("000000"),
                             FONTNAME=FONT, SIZE=f'{d["size"]:g}', ESCAPEMENT=0, BOLD=1 if d["bold"] else 0,
                             ITALIC=0, STRIKETHROUGH=0, UNDERLINE=0, HORZALIGNMENT=d["align"], LAUFWEITE=0)
                tag = "TEXT"
            out.append("  <" + tag + "".join(f" {k}={quoteattr(str(v))}" for k, v in attrs.items()) + "/>")
        out.append("</FORMULAR>")
        return "\n".join(out) + "\n"

    def frm(self):
        base = self.name
        lines = [f"TITEL={self.title}", f"NAME={base}", f"TEIL={self.teil}", f"FORM={base}.svg",
                 f"PRINTFORM={base}.svg", "FORMAT=1", f"FONT={FONT}", f"FONTSIZE={TEXT_SIZE:g}", f"SCREENSIZE={TEXT_SIZE:g}",
                 f"GRUND={FORM_W},{FORM_H}", "GEOM=" + ",".join(str(v) for v in self.geom)]
        lines += ["SPOS=" + ",".join(str(v) for v in s) for s in self.spos]
        lines += ["POS=" + ",".join(str(v) for v in p) for p in self.pos]
        return "\r\n".join(lines) + "\r\n"

    def kdn(self):
        return "\r\n".join(["SCALE=1;1;0;0", "LOGO=vda25_logo.svg",
                            f"LOGOKOORD={tw(16.0)};{tw(13.0)};{tw(28.0)};{tw(16.0)};0"]) + "\r\n"


TEXTS = {
    "d": dict(
        logo="Logo / Firma",
        title1="Bericht über Produktionsprozess- und Produktfreigabe",
        title2="nach VDA Band 2",
        b_nr="Bericht-Nr.",
        page=("Seite", "von"),
        cover="Deckblatt",
        supplier="Lieferant (Name, Anschrift)", supplier_nr="Lieferanten-Nr.", site="Fertigungsstandort",
        customer="Kunde (Name, Anschrift)", plant="Abladestelle / Werk", date="Berichtsdatum",
        part_nr="Sachnummer", part_name="Benennung", weight="Gewicht (kg)", drawing="Zeichnungs-Nr.",
        revision="Änderungsstand", drawing_date="Zeichnungsdatum", order="Bestell-Nr.", quantity="Liefermenge",
        delivery="Lieferschein-Nr.",
        reason="Vorlagegrund",
        reasons=["Neuteil", "Produktänderung", "Prozessänderung", "Lieferantenwechsel", "Standortverlagerung",
                 "Lieferunterbrechung", "Sonstiges"],
        explanation="Erläuterung",
        enclosures="Anlagen / Teilberichte", enclosure_list=["Maße", "Funktion", "Werkstoff"],
        enclosure_pages="Anzahl Anlagenseiten",
        supplier_eval="Bewertung Lieferant", all_met="Alle Anforderungen erfüllt",
        sign_date="Datum", name="Name", dept="Abteilung", phone="Telefon", mail="E-Mail", sign="Unterschrift",
        decision="Entscheidung Kunde", decisions=["Freigabe", "Freigabe mit Auflagen", "Abgelehnt"],
        resubmit="Nachbemusterung bis", remark="Bemerkung",
        footer="VDA Band 2 – Produktionsprozess- und Produktfreigabe (PPF)",
        report="Teilbericht",
        signature_supplier="Lieferant", signature_customer="Kunde",
    ),
    "e": dict(
        logo="Logo / company",
        title1="Report on production process and product approval",
        title2="to VDA volume 2",
        b_nr="Report no.",
        page=("Page", "of"),
        cover="Cover sheet",
        supplier="Supplier (name, address)", supplier_nr="Supplier no.", site="Production site",
        customer="Customer (name, address)", plant="Unloading point / plant", date="Report date",
        part_nr="Part number", part_name="Part name", weight="Weight (kg)", drawing="Drawing no.",
        revision="Revision", drawing_date="Drawing date", order="Order no.", quantity="Delivery quantity",
        delivery="Delivery note no.",
        reason="Reason for submission",
        reasons=["New part", "Product change", "Process change", "Change of supplier", "Change of site",
                 "Break in supply", "Other"],
        explanation="Explanation",
        enclosures="Enclosures / part reports", enclosure_list=["Dimensions", "Functions", "Materials"],
        enclosure_pages="Number of enclosure pages",
        supplier_eval="Supplier's evaluation", all_met="All requirements met",
        sign_date="Date", name="Name", dept="Department", phone="Phone", mail="E-mail", sign="Signature",
        decision="Customer's decision", decisions=["Approved", "Approved with conditions", "Rejected"],
        resubmit="Resubmission by", remark="Remark",
        footer="VDA volume 2 – production process and product approval (PPA)",
        report="Part report",
        signature_supplier="Supplier", signature_customer="Customer",
    ),
}

# The part reports of the type, in TEILBERICHT= order, with the columns of
# their mask grid: (symbol, German heading, English heading, width in mm).
# A column is as wide as the longest word it holds at TEXT_SIZE plus its
# margins (1.6 mm), since a word wider than its column is cut: "art" the
# longest kind of characteristic ("Perpendicularity", 20.3 mm), "pmittel" and
# "pmethode" gauge and method names ("Höhenmessgerät", "Funkenspektrometer",
# 22-27 mm), tolerances "+0.030" (9 mm), nominal values with the three
# decimals of automatic decimal places ("62.000", 8.7 mm); the customer's
# values column is mostly empty at sampling and gives up the most.
PART_REPORTS = [
    ("ergebnisse", 1, "Ergebnisse", "Results", [
        ("pos", "Nr.", "No.", 10), ("merkbez", "Prüfbereich", "Area of examination", 62),
        ("ok", "Lieferant i.O. / n.i.O.", "Supplier OK / not OK", 24), ("bem1", "Bemerkung Lieferant", "Supplier's remark", 42),
        ("bem2", "Bewertung Kunde", "Customer's evaluation", 42)]),
    ("masse", 2, "Maße", "Dimensions", [
        ("pos", "Nr.", "No.", 7), ("merkbez", "Merkmal", "Characteristic", 30), ("mass", "Maßart", "Type", 7),
        ("art", "Merkmals-art", "Class", 22), ("sollwert", "Sollwert", "Nominal", 11), ("ot", "OT", "Upper tol.", 11),
        ("ut", "UT", "Lower tol.", 11), ("ist1", "Istwerte Lieferant", "Actual values supplier", 14),
        ("ist2", "Istwerte Kunde", "Actual values customer", 12), ("ok", "i.O. / n.i.O.", "OK / not OK", 9),
        ("pmittel", "Prüfmittel", "Gauge", 24), ("bem1", "Bemerkung", "Remark", 22)]),
    ("funktion", 3, "Funktion", "Functions", [
        ("pos", "Nr.", "No.", 10), ("merkbez", "Funktion", "Function", 40),
        ("spezifikation", "Anforderung", "Requirement", 38), ("ist1", "Ergebnis Lieferant", "Result supplier", 28),
        ("ist2", "Ergebnis Kunde", "Result customer", 28), ("ok", "i.O. / n.i.O.", "OK / not OK", 14),
        ("bem1", "Bemerkung", "Remark", 22)]),
    ("werkstoff", 4, "Werkstoff", "Materials", [
        ("pos", "Nr.", "No.", 7), ("merkbez", "Werkstoff-merkmal", "Material characteristic", 34),
        ("spezifikation", "Anforderung / Norm", "Requirement / standard", 32), ("sollwert", "Sollwert", "Nominal", 11),
        ("ot", "OT", "Upper tol.", 10), ("ut", "UT", "Lower tol.", 10),
        ("ist1", "Istwerte Lieferant", "Actual values supplier", 22), ("ist2", "Istwerte Kunde", "Actual values customer", 17),
        ("ok", "i.O. / n.i.O.", "OK / not OK", 9), ("pmethode", "Prüfmethode", "Test method", 28)]),
]
for _key, _teil, _td, _te, _cols in PART_REPORTS:
    assert sum(c[3] for c in _cols) == RIGHT - LEFT, _key

LINE_H_MM = 6.0
GRID_TOP_MM, GRID_BOTTOM_MM = 60.0, 264.0


def footer(form, t):
    form.line(LEFT, 288.0, RIGHT, 288.0, 0.3)
    form.text(LEFT, 291.5, t["footer"], 6.0)
    form.text(RIGHT, 291.5, form.name, 6.0, align=1)


def cover(lang):
    t = TEXTS[lang]
    f = Form(f"vda25_deckblatt_{lang}", t["cover"], 0, lang)
    f.title_band(t["cover"], t)
    # Supplier and customer.
    f.head("l_lieferant", LEFT, 32.0, 90.0, 16.0, t["supplier"], rows="3")
    f.head("l_lief_nr", LEFT, 48.0, 40.0, 8.0, t["supplier_nr"])
    f.head("l_standort", 55.0, 48.0, 50.0, 8.0, t["site"])
    f.head("l_kunde", 105.0, 32.0, 90.0, 16.0, t["customer"], rows="3")
    f.head("l_werk", 105.0, 48.0, 55.0, 8.0, t["plant"])
    f.head("l_b_datum", 160.0, 48.0, 35.0, 8.0, t["date"])
    # Part data.
    f.head("l_sach_nr", LEFT, 58.0, 50.0, 8.0, t["part_nr"])
    f.head("l_benennung", 65.0, 58.0, 95.0, 8.0, t["part_name"])
    f.head("l_gewicht", 160.0, 58.0, 35.0, 8.0, t["weight"])
    f.head("l_zeichnr", LEFT, 66.0, 50.0, 8.0, t["drawing"])
    f.head("l_zch_ak", 65.0, 66.0, 30.0, 8.0, t["revision"])
    f.head("l_datum_ak", 95.0, 66.0, 30.0, 8.0, t["drawing_date"])
    f.head("l_bestell_nr", 125.0, 66.0, 35.0, 8.0, t["order"])
    f.head("l_menge", 160.0, 66.0, 35.0, 8.0, t["quantity"])
    f.head("l_lieferschein", LEFT, 74.0, 50.0, 8.0, t["delivery"])
    # Reason for submission.
    f.bar(86.0, t["reason"])
    syms = ["l_grund_neuteil", "l_grund_produkt", "l_grund_prozess", "l_grund_lieferant", "l_grund_standort",
            "l_grund_pause", "l_grund_sonst"]
    for i, (sym, label) in enumerate(zip(syms, t["reasons"])):
        f.check(sym, LEFT + 2.0 + (i % 3) * 60.0, 93.0 + (i // 3) * 6.0, label)
    f.rect(LEFT, 91.0, RIGHT - LEFT, 19.0)
    f.head("l_grund_text", LEFT, 110.0, RIGHT - LEFT, 12.0, t["explanation"], rows="2")
    # Enclosures.
    f.bar(125.0, t["enclosures"])
    for i, (sym, label) in enumerate(zip(["an_mass", "an_funktion", "an_werkstoff"], t["enclosure_list"])):
        f.check(sym, LEFT + 2.0 + i * 40.0, 133.0, label)
    f.rect(LEFT, 130.0, 120.0, 9.0)
    f.head("l_anl_seiten", 135.0, 130.0, 60.0, 9.0, t["enclosure_pages"])
    # Supplier's evaluation.
    f.bar(143.0, t["supplier_eval"])
    f.rect(LEFT, 148.0, RIGHT - LEFT, 7.0)
    f.check("l_anf_erfuellt", LEFT + 2.0, 149.8, t["all_met"])
    f.head("l_name_lief", LEFT, 155.0, 60.0, 8.0, t["name"])
    f.head("l_abt_lief", 75.0, 155.0, 50.0, 8.0, t["dept"])
    f.head("l_tel_lief", 125.0, 155.0, 70.0, 8.0, t["phone"])
    f.head("l_mail_lief", LEFT, 163.0, 80.0, 10.0, t["mail"])
    f.signed("l_datum_lief", 95.0, 163.0, 30.0, 10.0, t["sign_date"], t["sign"], RIGHT, "l_zch_lief")
    # Customer's decision.
    f.bar(177.0, t["decision"])
    f.rect(LEFT, 182.0, 130.0, 9.0)
    for i, (sym, label) in enumerate(zip(["l_ent_frei", "l_ent_auflage", "l_ent_abgelehnt"], t["decisions"])):
        f.check(sym, LEFT + 2.0 + i * 42.0, 185.0, label)
    f.head("l_ent_termin", 145.0, 182.0, 50.0, 9.0, t["resubmit"])
    f.head("l_ent_bem", LEFT, 191.0, RIGHT - LEFT, 20.0, t["remark"], rows="4")
    f.head("l_name_kd", LEFT, 211.0, 60.0, 8.0, t["name"])
    f.head("l_abt_kd", 75.0, 211.0, 50.0, 8.0, t["dept"])
    f.head("l_tel_kd", 125.0, 211.0, 70.0, 8.0, t["phone"])
    f.signed("l_datum_kd", LEFT, 219.0, 30.0, 10.0, t["sign_date"], t["sign"], RIGHT, "l_zch_kd")
    # The stamp of a report marked invalid: its word in red, 50 points,
    # in the free space below the decision.
    f.pos.append(("ungueltig", "", tw(60.0), tw(110.0), tw(236.0), 0, "", "", 0, ""))
    footer(f, t)
    # The cover sheet prints no characteristic lines; its geometry (the
    # remark box) keeps its own entry in the type's geometry list.
    f.geom = (FORM_W, FORM_H, tw(LEFT), tw(20.0), tw(191.0), tw(RIGHT - LEFT), 283.5, "deckblatt", 240, 240)
    return f


def part_report(key, teil, title_d, title_e, columns, lang):
    t = TEXTS[lang]
    title = title_d if lang == "d" else title_e
    f = Form(f"vda25_{key}_{lang}", f"{t['report']} {title}", teil, lang)
    f.title_band(f"{t['report']} {title}", t)
    f.head("l_sach_nr", LEFT, 32.0, 45.0, 8.0, t["part_nr"])
    f.head("l_benennung", 60.0, 32.0, 75.0, 8.0, t["part_name"])
    f.head("l_zeichnr", 135.0, 32.0, 40.0, 8.0, t["drawing"])
    f.head("l_zch_ak", 175.0, 32.0, 20.0, 8.0, t["revision"])
    f.head("l_lieferant", LEFT, 40.0, 90.0, 8.0, t["signature_supplier"])
    f.head("l_kunde", 105.0, 40.0, 90.0, 8.0, t["signature_customer"])
    # Column headings and the grid of characteristic lines.
    head_top = 50.0
    f.rect(LEFT, head_top, RIGHT - LEFT, GRID_TOP_MM - head_top, 0.5, fill="EDEDED")
    scale = (RIGHT - LEFT) / sum(c[3] for c in columns)
    x = LEFT
    for sym, hd, he, width in columns:
        w = width * scale
        words = (hd if lang == "d" else he).replace("-", "- ").split()
        rows, row = [], ""
        for word in words:
            cand = (row + " " + word).strip() if not row.endswith("-") else row + word
            if len(cand) * 1.35 > w and row:
                rows.append(row)
                row = word
            else:
                row = cand
        rows.append(row)
        for i, r in enumerate(rows[:3]):
            f.text(x + w / 2, head_top + 3.2 + i * 2.6, r, 5.8, bold=True, align=2)
        f.spos.append((sym, "", tw(x + 0.8), tw(w - 1.6), 0, tw(1.0)))
        if x > LEFT:
            f.line(x, head_top, x, GRID_BOTTOM_MM, 0.3)
        x += w
    f.rect(LEFT, head_top, RIGHT - LEFT, GRID_BOTTOM_MM - head_top, 0.7)
    y = GRID_TOP_MM
    while y < GRID_BOTTOM_MM - 0.01:
        f.line(LEFT, y, RIGHT, y, 0.5 if y == GRID_TOP_MM else 0.15)
        y += LINE_H_MM
    # Signatures below the grid, the supplier's above the customer's.
    f.head("l_name_lief", LEFT, 266.0, 60.0, 9.0, f"{t['signature_supplier']}: {t['name']}")
    f.signed("l_datum_lief", 75.0, 266.0, 30.0, 9.0, t["sign_date"], t["sign"], RIGHT)
    f.head("l_name_kd", LEFT, 275.0, 60.0, 9.0, f"{t['signature_customer']}: {t['name']}")
    f.signed("l_datum_kd", 75.0, 275.0, 30.0, 9.0, t["sign_date"], t["sign"], RIGHT)
    footer(f, t)
    grid_h = tw(GRID_BOTTOM_MM) - tw(GRID_TOP_MM)
    # A row of cavity values takes one grid line per sample in pagination,
    # so its value lines are one grid line apart, each inside its cell; a
    # smaller nest line height would put every second line onto a rule.
    f.geom = (FORM_W, FORM_H, tw(LEFT), grid_h, tw(GRID_TOP_MM), tw(RIGHT - LEFT), tw(LINE_H_MM), key, 240, tw(LINE_H_MM))
    return f


# Definitions of the cavity report type that print on the German dimensions
# picture: their grid symbols, column by column of that picture, so that
# they take its column positions and text size whenever it changes.
BORROWED_GRIDS = {
    "tulvor_neu_anlage_v": ["pos", "merkbez", "mass", "frei1", "sollwert", "ot", "ut", "ist1", "ist2", "ok", "pmittel", "bem1"],
    "tulvor_neu_anlage_n1": ["pos", "merkbez", "mass", "frei1", "sollwert", "ot", "ut", "ist1", "ist2", "ok", "pmittel", "bem1"],
    "tulvor_neu_anlage06": ["pos", "merkbez", "mass", "zchganp", "sollwert", "ot", "ut", "ist1", "ist2", "ok", "pmittel", "bem1"],
    "tulvor_neu_deckblatt": [],
    # The drawing characteristics: the drawing's name in the kind column.
    "zeichnung_merkmale": ["pos", "merkbez", "mass", "wert_4", "sollwert", "ot", "ut", "ist1", "ist2", "ok", "pmittel", "bem1"],
    "zeichnung_deckblatt": [],
}


def borrowed(path, picture, symbols):
    """The definition at path with the text size and the grid columns of picture."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    spos = ["SPOS=" + ",".join(str(v) for v in (sym,) + tuple(s[1:])) for sym, s in zip(symbols, picture.spos)]
    out = []
    for line in lines:
        if line.startswith("SPOS="):
            out += spos
            spos = []
        elif line.startswith("FONTSIZE="):
            out.append(f"FONTSIZE={TEXT_SIZE:g}")
        elif line.startswith("SCREENSIZE="):
            out.append(f"SCREENSIZE={TEXT_SIZE:g}")
        else:
            out.append(line)
    return "\r\n".join(out)


def logo_svg():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- Generated by tools/make_vda_forms.py -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="280" height="160" viewBox="0 0 280 160">\n'
            '<rect x="4" y="4" width="272" height="152" rx="18" fill="#1f4e79"/>\n'
            '<text x="140" y="104" font-family="Arial" font-size="72" font-weight="bold" '
            'text-anchor="middle" fill="#ffffff">ZARP</text>\n'
            '</svg>\n')


def write(path, text):
    """Definitions and calibrations are ANSI files (Windows-1252)."""
    with open(path, "wb") as f:
        f.write(text.encode("cp1252"))


def write_utf8(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    forms = []
    for lang in ("d", "e"):
        forms.append(cover(lang))
        for key, teil, td, te, cols in PART_REPORTS:
            forms.append(part_report(key, teil, td, te, cols, lang))
    for f in forms:
        write(os.path.join(ROOT, "daten", f.name + ".frm"), f.frm())
        write(os.path.join(ROOT, "daten", f.name + ".kdn"), f.kdn())
        write_utf8(os.path.join(ROOT, "vorlagen", f.name + ".svg"), f.svg())
        write_utf8(os.path.join(ROOT, "vorlagen", f.name + ".xml"), f.xml())
    write_utf8(os.path.join(ROOT, "vorlagen", "vda25_logo.svg"), logo_svg())
    masse_d = next(f for f in forms if f.name == "vda25_masse_d")
    for name, symbols in BORROWED_GRIDS.items():
        path = os.path.join(ROOT, "daten", name + ".frm")
        write(path, borrowed(path, masse_d, symbols))


if __name__ == "__main__":
    main()
