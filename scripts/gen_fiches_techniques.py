#!/usr/bin/env python3
"""Writes the demo data sheets and scheme pictures of the resource folder from the demo technical base:

  Ressource/Pdf/<abbreviation><suffix>.pdf                   one A4 page per family and data-sheet suffix
                                                             (FR, EN, DE, RU: every suffix the program
                                                             looks for, catalogue/u_ficheTerminal.cpp):
                                                             name, description, a drawing of the face and
                                                             the table of its lines
  Ressource/Photo_FicheDim/<picture>.png                     the slot schemes and throw pictures named in
                                                             Ressource/matrice_diffuseurs_reglables.csv
  Ressource/pdf.png                                          the data-sheet icon of the product cards

The PDF files are written by hand (one page, the standard Helvetica font, text kept as text) so that they
stay small and need no library; the pictures with ImageMagick."""
import argparse
import os
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "Ressource")
FONT_DIR = next((d for d in ("/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation")
                 if os.path.isdir(d)), "")
FONT_BOLD = os.path.join(FONT_DIR, "LiberationSans-Bold.ttf")

TEXTS = {
    "FR": dict(sheet="Fiche technique", lines="Dimensions et débits", demo="Document de démonstration - données fictives",
               face="Vue de face", cols=["D", "L", "H", "D ext.", "L ext.", "H ext.", "Q min", "Q max", "Ak"],
               units=["mm", "mm", "mm", "mm", "mm", "mm", "m³/h", "m³/h", "m²"], nslots="fentes"),
    "EN": dict(sheet="Data sheet", lines="Sizes and flows", demo="Demonstration document - fictitious data",
               face="Front view", cols=["D", "L", "H", "Outer D", "Outer L", "Outer H", "Q min", "Q max", "Ak"],
               units=["mm", "mm", "mm", "mm", "mm", "mm", "m³/h", "m³/h", "m²"], nslots="slots"),
    "DE": dict(sheet="Datenblatt", lines="Abmessungen und Volumenströme",
               demo="Demonstrationsdokument - fiktive Daten", face="Vorderansicht",
               cols=["D", "L", "H", "D außen", "L außen", "H außen", "Q min", "Q max", "Ak"],
               units=["mm", "mm", "mm", "mm", "mm", "mm", "m³/h", "m³/h", "m²"], nslots="Schlitze"),
}
# The Russian sheets are in English, their descriptions too: the standard fonts of a page written by
# hand have no Cyrillic letters.
TEXTS["RU"] = TEXTS["EN"]
# The description column of each sheet's language (the English one when a family has none).
HINTS = {"FR": "Hint_FR", "EN": "Hint_GB", "DE": "Hint_DE", "RU": "Hint_GB"}
# Decimal separator of the table's numbers.
DECIMAL = {"FR": ",", "EN": ".", "DE": ",", "RU": "."}


def read_table(path):
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    head = lines[0].split(";")
    return [dict(zip(head, l.split(";"))) for l in lines[1:] if l.strip()]


def num(s):
    try:
        return float((s or "0").replace(",", "."))
    except ValueError:
        return 0.0


# ---- A one-page PDF written by hand ---------------------------------------------------------------

def pdf_text(s):
    b = s.encode("cp1252", "replace")
    return b.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")


class Page:
    def __init__(self):
        self.ops = []

    def text(self, x, y, size, s, bold=False, grey=0.0):
        self.ops.append(b"BT /%s %d Tf %.3f g %.1f %.1f Td (" % (b"F2" if bold else b"F1", size, grey, x, y) +
                        pdf_text(s) + b") Tj ET 0 g")

    def rect(self, x, y, w, h, fill=None, stroke=True, width=1.0):
        op = b"%.1f w " % width
        if fill:
            op += b"%.3f %.3f %.3f rg " % fill
        op += b"%.1f %.1f %.1f %.1f re " % (x, y, w, h)
        op += (b"B" if stroke else b"f") if fill else b"S"
        self.ops.append(op + b" 0 g")

    def line(self, x1, y1, x2, y2, width=0.5):
        self.ops.append(b"%.1f w %.1f %.1f m %.1f %.1f l S" % (width, x1, y1, x2, y2))

    def circle(self, cx, cy, r):
        k = 0.5523 * r
        self.ops.append((b"1 w %.1f %.1f m %.1f %.1f %.1f %.1f %.1f %.1f c %.1f %.1f %.1f %.1f %.1f %.1f c "
                         b"%.1f %.1f %.1f %.1f %.1f %.1f c %.1f %.1f %.1f %.1f %.1f %.1f c S") %
                        (cx + r, cy, cx + r, cy + k, cx + k, cy + r, cx, cy + r, cx - k, cy + r, cx - r, cy + k, cx - r, cy,
                         cx - r, cy - k, cx - k, cy - r, cx, cy - r, cx + k, cy - r, cx + r, cy - k, cx + r, cy))

    def write(self, path, title):
        content = b"\n".join(self.ops)
        objs = [
            b"<< /Type /Catalog /Pages 2 0 R >>",
            b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> "
            b"/Contents 6 0 R >>",
            b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
            b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
            b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
            b"<< /Title (" + pdf_text(title) + b") /Producer (Quilmo 3D demo data) >>",
        ]
        out = b"%PDF-1.4\n"
        offsets = []
        for i, o in enumerate(objs, 1):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % i + o + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
        for o in offsets:
            out += b"%010d 00000 n \n" % o
        out += b"trailer\n<< /Size %d /Root 1 0 R /Info 7 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
        with open(path, "wb") as f:
            f.write(out)


ACCENT = (0.949, 0.729, 0.122)


def write_sheet(path, lang, fam, lines):
    t = TEXTS[lang]
    p = Page()
    p.rect(0, 792, 595, 50, fill=ACCENT, stroke=False)
    p.text(40, 810, 22, fam["nom"], bold=True, grey=1.0)
    p.text(400, 812, 12, "%s - %s" % (t["sheet"], fam["AbregeLogiciel"]), grey=1.0)
    desc = fam.get(HINTS[lang]) or fam["Hint_GB"]
    y = 760
    while desc:
        cut = desc if len(desc) <= 95 else desc[:desc.rfind(" ", 0, 95)]
        p.text(40, y, 11, cut, grey=0.35)
        desc = desc[len(cut):].strip()
        y -= 15
    # The face of the first line, to scale, with its outer size.
    first = lines[0]
    d, l, h = num(first["D_mm"]), num(first["L_mm"]), num(first["H_mm"])
    le, he = num(first["LExt_mm"]) or l or d, num(first["HExt_mm"]) or h or d
    p.text(40, 700, 12, t["face"], bold=True)
    scale = min(200 / max(le, 1), 150 / max(he, 1))
    x0, y0 = 60, 520
    if d > 0:
        p.circle(x0 + le * scale / 2, y0 + he * scale / 2, le * scale / 2)
        p.circle(x0 + le * scale / 2, y0 + he * scale / 2, d * scale / 2)
    else:
        p.rect(x0, y0, le * scale, he * scale, width=1.5)
        p.rect(x0 + (le - l) * scale / 2, y0 + (he - h) * scale / 2, l * scale, h * scale)
        for k in range(1, 4):
            yy = y0 + (he - h) * scale / 2 + k * h * scale / 4
            p.line(x0 + (le - l) * scale / 2, yy, x0 + (le + l) * scale / 2, yy)
    p.line(x0, y0 - 12, x0 + le * scale, y0 - 12)
    p.text(x0 + le * scale / 2 - 15, y0 - 26, 9, "%d mm" % le)
    # Table of the lines.
    p.text(40, 470, 12, t["lines"], bold=True)
    keys = ["D_mm", "L_mm", "H_mm", "DExt_mm", "LExt_mm", "HExt_mm", "Qmin", "Qmax", "Ak_S"]
    x = [40 + 57 * i for i in range(len(keys))]
    y = 445
    p.rect(36, y - 6, 57 * len(keys) + 2, 30, fill=(0.976, 0.890, 0.651), stroke=False)
    for i, c in enumerate(t["cols"]):
        p.text(x[i], y + 10, 9, c, bold=True)
        p.text(x[i], y - 1, 8, t["units"][i], grey=0.5)
    for ln in lines:
        y -= 16
        for i, k in enumerate(keys):
            v = num(ln.get(k))
            # an extract grille's effective area is its extract one
            if k == "Ak_S" and not v:
                v = num(ln.get("Ak_R"))
            s = ("%.4f" % v).replace(".", DECIMAL[lang]) if k == "Ak_S" else ("%d" % v if v else "-")
            p.text(x[i], y, 9, s)
        p.line(36, y - 4, 36 + 57 * len(keys) + 2, y - 4, 0.3)
    p.text(40, 40, 8, t["demo"], grey=0.5)
    p.write(path, "%s %s" % (fam["nom"], t["sheet"]))


# ---- Pictures -------------------------------------------------------------------------------------

def slot_groups(name):
    # "fentes_8_4D_4G.png": 8 slots, 4 blowing right then 4 blowing left.
    parts = os.path.splitext(name)[0].split("_")[2:]
    out = []
    for g in parts:
        out += [g[-1]] * int(g[:-1])
    return out


def write_scheme(path, dirs):
    n = len(dirs)
    w, h = 200, 110
    step = (w - 40) / max(n, 1)
    cmd = ["convert", "-size", "%dx%d" % (w, h), "xc:white", "-stroke", "#5a5a5a", "-strokewidth", "1",
           "-fill", "none", "-draw", "rectangle 10,10 %d,40" % (w - 10)]
    colours = {"D": "#f2ba1f", "G": "#2f7fc1", "V": "#c0392b"}
    for i, d in enumerate(dirs):
        x = int(20 + step * i + step / 2)
        cmd += ["-stroke", "#5a5a5a", "-draw", "line %d,14 %d,36" % (x, x), "-stroke", colours[d], "-strokewidth", "2"]
        if d == "V":
            cmd += ["-draw", "line %d,44 %d,90" % (x, x), "-draw", "line %d,90 %d,82" % (x, x - 4),
                    "-draw", "line %d,90 %d,82" % (x, x + 4)]
        else:
            s = 1 if d == "D" else -1
            cmd += ["-draw", "line %d,44 %d,80" % (x, x + 18 * s), "-draw", "line %d,80 %d,72" % (x + 18 * s, x + 18 * s),
                    "-draw", "line %d,80 %d,80" % (x + 18 * s, x + 10 * s)]
        cmd += ["-strokewidth", "1"]
    cmd += ["-strip", "-colors", "16", "PNG8:" + path]
    subprocess.run(cmd, check=True)


def write_throw(path, n):
    cmd = ["convert", "-size", "200x110", "xc:white", "-stroke", "#5a5a5a", "-fill", "#e4eaf0",
           "-draw", "rectangle 85,8 115,20", "-fill", "none", "-stroke", "#f2ba1f", "-strokewidth", "2"]
    for r in (30, 55, 80):
        cmd += ["-draw", "arc %d,%d %d,%d 0,180" % (100 - r, 14 - r, 100 + r, 14 + r)]
    cmd += ["-stroke", "#5a5a5a", "-strokewidth", "1", "-fill", "#5a5a5a", "-font", FONT_BOLD, "-pointsize", "11",
            "-draw", "text 8,104 'n = %d'" % n, "-strip", "-colors", "16", "PNG8:" + path]
    subprocess.run(cmd, check=True)


def write_pdf_icon(path):
    cmd = ["convert", "-size", "30x30", "xc:none", "-fill", "white", "-stroke", "#808080", "-strokewidth", "1.5",
           "-draw", "polygon 6,2 19,2 25,8 25,28 6,28", "-fill", "#e9555b", "-stroke", "none",
           "-draw", "rectangle 3,14 22,23", "-fill", "white", "-pointsize", "8", "-font", FONT_BOLD,
           "-draw", "text 4,22 'PDF'", "-strip", "PNG32:" + path]
    subprocess.run(cmd, check=True)


def main():
    global RES
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=RES, help="resource folder to write (default: %(default)s)")
    args = ap.parse_args()
    RES = args.out
    fams = read_table(os.path.join(ROOT, "Ressource", "BaseTech", "BaseTech_Terminaux.csv"))
    dims = read_table(os.path.join(ROOT, "Ressource", "BaseTech", "BaseTech_Terminaux_Dim.csv"))
    pdf = os.path.join(RES, "Pdf")
    os.makedirs(pdf, exist_ok=True)
    for fam in fams:
        if num(fam["isactive"]) <= 0:
            continue
        lines = [d for d in dims if d["id_fam"] == fam["id_fam"]]
        if not lines:
            continue
        for lang in TEXTS:
            write_sheet(os.path.join(pdf, "%s%s.pdf" % (fam["AbregeLogiciel"], lang)), lang, fam, lines)
    if not shutil.which("convert"):
        print("ImageMagick 'convert' not found: pictures not written")
        return
    dim = os.path.join(RES, "Photo_FicheDim")
    os.makedirs(dim, exist_ok=True)
    for row in read_table(os.path.join(ROOT, "Ressource", "matrice_diffuseurs_reglables.csv")):
        scheme, throw = row.get("nom_schema", ""), row.get("schema_portee_pour_impression", "")
        if scheme and not os.path.exists(os.path.join(dim, scheme)):
            write_scheme(os.path.join(dim, scheme), slot_groups(scheme))
        if throw and not os.path.exists(os.path.join(dim, throw)):
            write_throw(os.path.join(dim, throw), int(num(row["nb_fente"])))
    write_pdf_icon(os.path.join(RES, "pdf.png"))


if __name__ == "__main__":
    main()
