#!/usr/bin/env python3
"""Writes the seed inputs of the `stampeddrawing` fuzz target into
corpus/stampeddrawing/: small stamped drawings (.smf) of each kind.
Run from the fuzz folder: python3 make_stampeddrawing_seeds.py"""
import os
import struct
import zipfile
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "stampeddrawing")

MANIFEST = ('<?xml version="1.0"?><stampeddrawing format="zarp-stamped-drawing" version="1">'
            '<source format="{fmt}" name="Welle.{fmt}" scale="1"/><description>Gestempelt</description></stampeddrawing>')


def balloon(n, x, y, text):
    obj = ('<object id="{id}" kind="{kind}" x="{x}" y="{y}" radius="{r}" lineColour="255" fillColour="0" '
           'lineStyle="1" fillStyle="{fs}" lineWidth="0.1"{extra}>{inner}</object>')
    pointer = obj.format(id=n, kind="polygon", x=0, y=0, r=0, fs=4, extra="",
                         inner='<point x="{}" y="{}"/><point x="{}" y="{}"/><point x="{}" y="{}"/>'.format(
                             x + 0.15, y, x - 0.1, y + 0.11, x + 0.2, y + 0.3))
    circle = obj.format(id=n + 1, kind="circle", x=x, y=y, r=0.15, fs=2, extra="", inner="")
    label = obj.format(id=n + 2, kind="text", x=x, y=y - 0.05, r=0, fs=1,
                       extra=' font="Arial" textWidth="0.2" textHeight="3.5" angle="0"', inner="<text>" + text + "</text>")
    return pointer + circle + label


def png(width, height):
    raw = b"".join(b"\x00" + b"\xff\xff\xff" * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write(name, entries):
    with zipfile.ZipFile(os.path.join(OUT, name), "w", zipfile.ZIP_DEFLATED) as z:
        for entry, data in entries:
            z.writestr(entry, data)


def main():
    os.makedirs(OUT, exist_ok=True)
    vector = ('<drawing kind="vector" x="0" y="0" width="420" height="297" dpi="200">'
              '<stroke colour="ff000000" d="M 0 0 L 420 0 L 420 297 L 0 297 L 0 0 "/>'
              '<stroke colour="ff0000ff" d="M 60 40 C 100 40 D 100 120 D 60 120 "/>'
              '<text x="100" y="50" height="3.5" rotation="0" colour="ff000000">12</text></drawing>')
    markup = ('<markup><layer number="2">' + balloon(1, 3.74, 9.33, "12") + balloon(4, 7.8, 7.7, "123") +
              '</layer><layer number="3"><object id="10000" kind="circle" x="3.94" y="9.72" radius="0.05" lineColour="8388608" '
              'fillColour="0" lineStyle="3" fillStyle="1" lineWidth="0.1"/></layer></markup>')
    write("balloons_dxf.smf", [("manifest.xml", MANIFEST.format(fmt="dxf")), ("markup.xml", markup), ("drawing.xml", vector),
                               ("source.bin", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")])
    raster = '<drawing kind="raster" x="0" y="0" width="40" height="20" dpi="200"/>'
    write("picture_tif.smf", [("manifest.xml", MANIFEST.format(fmt="tif")), ("markup.xml", '<markup><layer number="2">' +
                               balloon(1, 0.1, 0.05, "7") + "</layer></markup>"), ("page.png", png(40, 20)), ("drawing.xml", raster)])
    write("empty_markup.smf", [("manifest.xml", MANIFEST.format(fmt="igs")), ("markup.xml", "<markup/>"),
                               ("drawing.xml", '<drawing kind="vector" x="0" y="0" width="1" height="1"/>')])


if __name__ == "__main__":
    main()
