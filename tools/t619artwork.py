#!/usr/bin/env python3
"""Draws the T619 transmittal form, the background of the filing's
transmittal page, as SVG into src/core/filingreports/artwork/t619.svg.

    tools/t619artwork.py            # writes the file
    tools/t619artwork.py --check    # fails when the file differs from what it would write

Coordinates are mils (thousandths of an inch) from the form's top left; the
report draws the form at 0.4 inch from the left and 0.26 inch from the top
of the page. Each box that receives a value carries an id ("box-NAME"): the
transmittal's test reads them to check that every value lands in its box.
The drawing carries no values: the report prints those over it.
"""

import os
import sys
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "core", "filingreports", "artwork", "t619.svg")

WIDTH, HEIGHT = 7700, 10400
INK = "#1f3a5f"
TINT = "#e6edf5"
PEN = 8
FRAME = 16
LABEL = 70      # the small labels inside the boxes, about 5 points
CAPTION = 92    # the captions of the areas, about 6.6 points, bold
CHECK = 160     # the side of a check box

parts = []


def text(x, y, words, size=LABEL, bold=False, anchor="start"):
    weight = ' font-weight="bold"' if bold else ""
    parts.append(f'<text x="{x}" y="{y}" font-size="{size}"{weight} text-anchor="{anchor}">'
                 f'{escape(words)}</text>')


def rect(x, y, w, h, box=None, fill="none", pen=PEN):
    ident = f' id="box-{box}"' if box else ""
    parts.append(f'<rect{ident} x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" '
                 f'stroke="{INK}" stroke-width="{pen}"/>')


def line(x1, y1, x2, y2, pen=PEN):
    parts.append(f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{INK}" stroke-width="{pen}"/>')


def field(x, y, w, h, box, english, french):
    """A box with its label in both languages at its top left."""
    rect(x, y, w, h, box)
    text(x + 30, y + 80, f"{english} / {french}")


def caption(y, english, french):
    parts.append(f'<rect x="0" y="{y}" width="{WIDTH}" height="130" fill="{TINT}" stroke="none"/>')
    text(60, y + 100, english.upper(), CAPTION, True)
    text(WIDTH - 60, y + 100, french.upper(), CAPTION, True, "end")


def check(x, y, box, english, french):
    """A check box with its answer to the right."""
    rect(x, y, CHECK, CHECK, box)
    text(x + CHECK + 50, y + 70, english)
    text(x + CHECK + 50, y + 150, french)


def draw():
    rect(0, 0, WIDTH, HEIGHT, pen=FRAME)
    # Title
    text(150, 330, "T619", 260, True)
    text(WIDTH / 2 + 400, 260, "MAGNETIC MEDIA TRANSMITTAL", 150, True, "middle")
    text(WIDTH / 2 + 400, 450, "TRANSMISSION DE SUPPORTS MAGNÉTIQUES", 150, True, "middle")
    text(WIDTH / 2 + 400, 580, "Send one with every shipment of magnetic media / "
         "Joindre à chaque envoi de supports magnétiques", LABEL, False, "middle")
    line(0, 660, WIDTH, 660, FRAME)

    # Transmitter
    caption(700, "Transmitter", "Transmetteur")
    rect(150, 880, 2400, 300, "transmitterNumber")
    text(180, 950, "Transmitter number / Numéro du transmetteur")
    text(230, 1140, "M  M", 120, True)
    text(150, 1300, "Transmitter name and address / Nom et adresse du transmetteur", LABEL, True)
    field(150, 1340, 4600, 260, "name1", "Name", "Nom")
    field(150, 1600, 4600, 260, "name2", "Name", "Nom")
    field(150, 1860, 4600, 260, "address1", "Address", "Adresse")
    field(150, 2120, 4600, 260, "address2", "Address", "Adresse")
    field(150, 2380, 2500, 260, "city", "City", "Ville")
    field(2650, 2380, 800, 260, "province", "Prov.", "Prov.")
    field(3450, 2380, 1300, 260, "postalCode", "Postal code", "Code postal")
    text(4900, 950, "Technical contact / Responsable technique", LABEL, True)
    field(4900, 990, 2650, 260, "technicalName", "Name", "Nom")
    field(4900, 1250, 2650, 260, "technicalPhone", "Telephone", "Téléphone")
    text(4900, 1650, "Accounting contact / Responsable comptable", LABEL, True)
    field(4900, 1690, 2650, 260, "accountingName", "Name", "Nom")
    field(4900, 1950, 2650, 260, "accountingPhone", "Telephone", "Téléphone")

    # Media
    caption(2750, "Media characteristics", "Caractéristiques du support")
    text(150, 3030, "Programmed inhouse?")
    text(150, 3110, "Programmé à l'interne?")
    check(4610, 2960, "inhouseYes", "Yes", "Oui")
    check(5310, 2960, "inhouseNo", "No", "Non")
    check(150, 3260, "softwarePackage", "Software package", "Progiciel")
    field(1800, 3210, 2600, 260, "softwareName", "Name of the software", "Nom du logiciel")
    field(4500, 3210, 1500, 260, "softwareVersion", "Version", "Version")
    check(150, 3580, "diskette", "3½ in. diskette", "Disquette 3½ po")
    check(2500, 3580, "cdrom", "CD-ROM", "Cédérom")
    check(4500, 3580, "tape", "Tape cartridge", "Cartouche")

    # Return
    caption(3850, "Return", "Déclaration")
    field(150, 4030, 1700, 300, "returnType", "Type of return", "Genre de déclaration")
    field(2000, 4030, 1200, 300, "taxYear", "Tax year", "Année")
    text(3400, 4070, "Type of data / Genre de données", LABEL, True)
    check(3400, 4130, "original", "Original", "Originale")
    check(4800, 4130, "replacement", "Replacement", "Remplacement")
    check(6400, 4130, "test", "Test", "Essai")
    text(150, 4470, "Language of correspondence / Langue de correspondance", LABEL, True)
    check(150, 4520, "english", "English", "Anglais")
    check(1800, 4520, "french", "French", "Français")
    field(3400, 4450, 4150, 300, "summaryCount", "Total number of summary records",
          "Nombre total de sommaires")

    # Media shipped
    caption(4900, "Description of the media", "Description des supports")
    columns = [(150, 2000, "Tape or diskette number", "Numéro de bande ou disquette"),
               (2150, 3400, "Description", "Description"),
               (5550, 2000, "Number of records", "Nombre d'enregistrements")]
    for x, w, english, french in columns:
        rect(x, 5080, w, 200)
        text(x + w / 2, 5160, english, LABEL, True, "middle")
        text(x + w / 2, 5250, french, LABEL, False, "middle")
    for row in range(4):
        y = 5280 + 450 * row
        for x, w, _, _ in columns:
            box = "mediumDescription" if row == 0 and x == 2150 else None
            rect(x, y, w, 450, box)
    field(150, 7180, 3600, 300, "mediaShipped", "Number of tapes or diskettes shipped",
          "Nombre de bandes ou disquettes envoyées")

    # Certification
    caption(7650, "Certification", "Attestation")
    text(150, 7930, "I certify that the information given on this form and on the media is correct and complete.")
    text(150, 8020, "J'atteste que les renseignements donnés sur ce formulaire et sur les supports sont "
         "exacts et complets.")
    field(150, 8150, 2000, 300, "date", "Date", "Date")
    field(2300, 8150, 3000, 300, None, "Signature", "Signature")
    field(5450, 8150, 2100, 300, None, "Position", "Titre")

    parts.append(f'<rect x="150" y="8650" width="{WIDTH - 300}" height="1400" fill="{TINT}" '
                 f'stroke="{INK}" stroke-width="{PEN}"/>')
    text(WIDTH / 2, 8760, "For departmental use only / Réservé au ministère", LABEL, True, "middle")
    text(150, 10300, "T619 (08)", LABEL)


def svg():
    draw()
    body = "\n".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH / 1000}in" height="{HEIGHT / 1000}in" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}" font-family="Liberation Sans, Arial, sans-serif" fill="{INK}">\n'
            f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>\n{body}\n</svg>\n')


def main():
    content = svg()
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != content:
                sys.exit(f"{OUT} differs from what tools/t619artwork.py writes")
        return
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(content)


if __name__ == "__main__":
    main()
