#!/usr/bin/env python3
"""Draws the artwork of the T4E slip pages as SVG into src/core/report/artwork/.

    tools/slipartwork.py            # writes the five files
    tools/slipartwork.py --check    # fails when a file differs from what it would write

One slip is described once, in the coordinates of a detail band (mils from
the band's top left), and placed into each drawing at the offset that
puts a band's values into its boxes. Titles are wrapped with the advance
widths of Liberation Sans read from the installed font, so a title that
would not fit its box stops the script instead of running over a line.
The drawings carry no values: the report prints those over them.
"""

import os
import struct
import sys
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "core", "report", "artwork")
FONT_DIR = "/usr/share/fonts/truetype/liberation2"

INK = "#7a1f1f"
TINT = "#f7e4e4"
FRAME_PEN = 14
PEN = 7
TITLE = 76      # box titles, about 5.5 points
TITLE_PITCH = 84
CAPTION = 88    # captions of the areas, about 6.3 points
NUMBER = 104    # box numbers, bold, 7.5 points
NOTE = 96       # back of the slip, about 7 points
NOTE_PITCH = 110


class Face:
    """Advance widths of one TrueType face, enough to measure a line."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        tables = {}
        (count,) = struct.unpack_from(">H", data, 4)
        for i in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            tables[tag.decode()] = offset
        (self.units,) = struct.unpack_from(">H", data, tables["head"] + 18)
        (metrics,) = struct.unpack_from(">H", data, tables["hhea"] + 34)
        hmtx = tables["hmtx"]
        self.advances = [struct.unpack_from(">H", data, hmtx + 4 * i)[0] for i in range(metrics)]
        self.glyphs = self._cmap(data, tables["cmap"])

    @staticmethod
    def _cmap(data, cmap):
        (count,) = struct.unpack_from(">H", data, cmap + 2)
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
            sub = cmap + offset
            if platform == 3 and encoding == 1 and struct.unpack_from(">H", data, sub)[0] == 4:
                break
        else:
            raise SystemExit("no Unicode character map in the font")
        (seg2,) = struct.unpack_from(">H", data, sub + 6)
        ends = sub + 14
        starts = ends + seg2 + 2
        deltas = starts + seg2
        ranges = deltas + seg2
        glyphs = {}
        for s in range(seg2 // 2):
            end, start = (struct.unpack_from(">H", data, a + 2 * s)[0] for a in (ends, starts))
            (delta,) = struct.unpack_from(">h", data, deltas + 2 * s)
            (rng,) = struct.unpack_from(">H", data, ranges + 2 * s)
            for c in range(start, min(end, 0x2FFF) + 1):
                if rng == 0:
                    glyphs[c] = (c + delta) & 0xFFFF
                else:
                    at = ranges + 2 * s + rng + 2 * (c - start)
                    (g,) = struct.unpack_from(">H", data, at)
                    glyphs[c] = (g + delta) & 0xFFFF if g else 0
        return glyphs

    def width(self, text, size):
        total = 0
        for ch in text:
            glyph = self.glyphs.get(ord(ch), 0)
            total += self.advances[min(glyph, len(self.advances) - 1)]
        return total * size / self.units


REGULAR = Face(os.path.join(FONT_DIR, "LiberationSans-Regular.ttf"))
BOLD = Face(os.path.join(FONT_DIR, "LiberationSans-Bold.ttf"))


def face(bold):
    return BOLD if bold else REGULAR


def wrap(text, size, width, bold=False):
    """The words of `text` in lines no wider than `width`; None when a word is wider."""
    lines, line = [], ""
    for word in text.split(" "):
        if face(bold).width(word, size) > width:
            return None
        candidate = word if not line else line + " " + word
        if face(bold).width(candidate, size) <= width:
            line = candidate
        else:
            lines.append(line)
            line = word
    lines.append(line)
    return lines


def text(x, y, content, size, bold=False, anchor=None):
    attrs = f'x="{x:g}" y="{y:g}" font-size="{size:g}"'
    if bold:
        attrs += ' font-weight="bold"'
    if anchor:
        attrs += f' text-anchor="{anchor}"'
    return f"<text {attrs}>{escape(content)}</text>"


def rect(x0, y0, x1, y1, ident=None, fill="none", pen=PEN):
    ident = f'id="{ident}" ' if ident else ""
    stroke = f' stroke="{INK}" stroke-width="{pen}"' if pen else ""
    return f'<rect {ident}x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="{fill}"{stroke}/>'


# The slip, in band coordinates. The report prints its values at fixed
# places of the band (year and boxes 7 to 21 at y 530; 22, 23 and the SIN
# at y 1030; the "Other information" pairs at y 1120, 1287 and 1447; the
# recipient's lines from y 2140 at x 750; the payer's from y 2010 on the
# two-up page and from y 2140 on the three-up page, at x 4850). Every box
# holds its values with its title above them.
LEFT, RIGHT, TOP, BOTTOM = 540, 7960, 40, 3110

# id, x0, x1, y0, y1, bottom of the title strip, number, English, French
BOXES = [
    ("year", 540, 1080, 40, 720, 520, None, "Year", "Année"),
    ("box7", 1080, 1720, 40, 720, 520, "7", "Repayment rate", "Taux de remboursement"),
    ("box14", 1720, 3050, 40, 720, 520, "14", "Total benefits paid", "Total des prestations versées"),
    ("box15", 3050, 4280, 40, 720, 520, "15", "Regular and other benefits paid",
     "Prestations régulières et autres prestations versées"),
    ("box17", 4280, 5480, 40, 720, 520, "17", "Employment benefits and support measures paid",
     "Prestations d'emploi et mesures de soutien versées"),
    ("box20", 5480, 6700, 40, 720, 520, "20", "Taxable tuition assistance",
     "Aide imposable visant les frais de scolarité"),
    ("box21", 6700, 7960, 40, 720, 520, "21", "Non-taxable tuition assistance",
     "Aide non imposable visant les frais de scolarité"),
    ("box22", 540, 1800, 720, 1230, 1020, "22", "Income tax deducted", "Impôt sur le revenu retenu"),
    ("box23", 1800, 3100, 720, 1230, 1020, "23", "Quebec income tax deducted", "Impôt du Québec retenu"),
    ("box12", 3100, 4620, 720, 1230, 1020, "12", "Social insurance number",
     "Numéro d'assurance sociale (NAS)"),
]

OTHER = (4620, 7960, 720, 1640)
OTHER_ROWS = [(1100, 1280), (1280, 1440), (1440, 1620)]
OTHER_COLUMNS = [(4700, 5060, 6300), (6380, 6780, 7920)]  # code from, amount from, to
RECIPIENT = (540, 4620, 1640, 3110)
PAYER = (4620, 7960, 1640, 3110)


def titled_box(ident, x0, x1, y0, y1, strip, number, english, french):
    parts = [rect(x0, y0, x1, strip, fill=TINT, pen=0)]
    left, baseline = x0 + 30, y0 + 95
    lines = None
    if number:
        parts.append(text(left, y0 + 100, number, NUMBER, bold=True))
        # The titles beside the number, or under it when a word is too long for that.
        beside = left + BOLD.width("00", NUMBER) + 30
        lines = titles(english, french, x1 - 30 - beside)
        if lines:
            left = beside
        else:
            baseline += TITLE_PITCH + 10
    lines = lines or titles(english, french, x1 - 30 - left)
    if not lines or baseline + TITLE_PITCH * (len(lines) - 1) + 20 > strip:
        raise SystemExit(f"the titles of {ident} do not fit above its values")
    for i, line in enumerate(lines):
        parts.append(text(left, baseline + TITLE_PITCH * i, line, TITLE))
    parts.append(rect(x0, y0, x1, y1, ident))
    return parts


def titles(english, french, width):
    english, french = wrap(english, TITLE, width), wrap(french, TITLE, width)
    return english + french if english and french else None


def captioned_area(ident, area, english, french, strip):
    x0, x1, y0, y1 = area
    return [
        rect(x0, y0, x1, strip, fill=TINT, pen=0),
        rect(x0, y0, x1, y1, ident),
        text(x0 + 40, y0 + 115, english, CAPTION, bold=True),
        text(x0 + 40, y0 + 115 + 105, french, CAPTION),
    ]


def other_information():
    x0, x1, y0, y1 = OTHER
    parts = [rect(x0, y0, x1, 1100, fill=TINT, pen=0), rect(x0, y0, x1, y1, "other")]
    parts.append(text(x0 + 40, y0 + 110, "Other information – Autres renseignements", CAPTION, bold=True))
    n = 0
    for code, amount, end in OTHER_COLUMNS:
        parts.append(text(code + 20, 955, "Box", TITLE))
        parts.append(text(code + 20, 1040, "Case", TITLE))
        parts.append(text(amount + 30, 955, "Amount", TITLE))
        parts.append(text(amount + 30, 1040, "Montant", TITLE))
    for code, amount, end in OTHER_COLUMNS:
        for top, bottom in OTHER_ROWS:
            n += 1
            parts.append(rect(code, top, end, bottom, f"other{n}"))
            parts.append(rect(code, top, amount, bottom, f"other{n}code"))
    return parts


def title_block():
    x = LEFT + 60
    return [
        text(x, 1490, "T4E", 230, bold=True),
        text(x + 620, 1400, "Statement of Employment Insurance and Other Benefits", 100, bold=True),
        text(x + 620, 1530, "État des prestations d'assurance-emploi et autres prestations", 100, bold=True),
    ]


def slip():
    parts = [rect(LEFT, TOP, RIGHT, BOTTOM, "frame", pen=FRAME_PEN)]
    for box in BOXES:
        parts += titled_box(*box)
    # The rate is a percentage: the sign sits beside the value of box 7.
    parts.append(text(1520, 645, "%", 110))
    parts += other_information()
    parts += captioned_area("recipient", RECIPIENT, "Recipient's name and address",
                            "Nom et adresse du bénéficiaire", 1900)
    parts += captioned_area("payer", PAYER, "Payer's name and address", "Nom et adresse du payeur", 1900)
    parts += title_block()
    return parts


def svg(width, height, body):
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
        f'<g font-family="Liberation Sans" fill="{INK}">',
    ]
    lines += body
    lines += ["</g>", "</svg>", ""]
    return "\n".join(lines)


def slip_copies(offsets, captions):
    """The slip once per band: `offsets` are the band-to-image translations."""
    body = ["<defs>", '<g id="slip">'] + slip() + ["</g>", "</defs>"]
    for (dx, dy), caption in zip(offsets, captions):
        body.append(f'<use xlink:href="#slip" transform="translate({dx} {dy})"/>')
        if caption:
            # Under the slip, at its right edge.
            body.append(text(RIGHT + dx, BOTTOM + dy + 85, caption, CAPTION, bold=True, anchor="end"))
    return body


# Band to image: a band's x is the page's (the detail area spans the page);
# its y is the page's less 260 (where the detail area starts) and less one
# band height per band above it. Each image is placed at its own point of
# the page, so band (x, y) of band k is image (x - image x, y + 260 +
# k * height - image y).
TWO_UP = dict(image=(300, 260), size=(7900, 6970), band=3740, bands=2)
THREE_UP = dict(image=(500, 260), size=(7500, 10480), band=3531, bands=3)
PAYER_COPY = dict(image=(5930, 3460), size=(1970, 7280))
DETAIL_TOP = 260


def offsets(layout, image):
    return [(-image[0], DETAIL_TOP + k * layout["band"] - image[1]) for k in range(layout["bands"])]


def two_up():
    captions = [
        "Copy 2 – Attach to your federal income tax return   ·   "
        "Copie 2 – À joindre à votre déclaration de revenus fédérale",
        "Copy 3 – Keep for your records   ·   Copie 3 – À conserver pour vos dossiers",
    ]
    return svg(*TWO_UP["size"], slip_copies(offsets(TWO_UP, TWO_UP["image"]), captions))


def three_up():
    return svg(*THREE_UP["size"], slip_copies(offsets(THREE_UP, THREE_UP["image"]), [None] * 3))


# The payer-copy caption sits under each slip of the three-up page, at the
# right: the only place below the slip that the image (from y 3460 of the
# page) reaches for all three bands is band y 3200 to 3418, and from x 5930
# it stays clear of the recipient's area.
CAPTION_BOX = (5960, 7880, 3205, 3410)


def payer_copy():
    x0, x1, y0, y1 = CAPTION_BOX
    body = []
    for k, (dx, dy) in enumerate(offsets(THREE_UP, PAYER_COPY["image"]), start=1):
        body.append(f'<g transform="translate({dx} {dy})">')
        body.append(rect(x0, y0, x1, y1, f"copy4-{k}", fill=TINT))
        body.append(text(x0 + 50, y0 + 90, "Copy 4 – For the payer's records", CAPTION, bold=True))
        body.append(text(x0 + 50, y0 + 180, "Copie 4 – Pour les dossiers du payeur", CAPTION, bold=True))
        body.append("</g>")
    return svg(*PAYER_COPY["size"], body)


BACK = {
    "en": dict(
        heading="Information for the recipient",
        chart_title="Box 7 – Repayment chart",
        chart_intro="If box 7 shows 30, you may have to repay part of your benefits. "
                    "Work it out with this chart:",
        chart=[
            ("A", "Regular and other benefits (box 15) minus the total repayment (box 30)"),
            ("B", "Your net income for 2008"),
            ("C", "1.25 times the maximum insurable earnings for 2008"),
            ("D", "Line B minus line C (if negative, enter 0)"),
            ("E", "The lesser of line A and line D"),
            ("F", "Repayment: 30 % of line E"),
        ],
        threshold="51,375.00",
        chart_end="Enter the repayment of line F on lines 235 and 422 of your return.",
        notes=[
            ("14", "Total benefits paid. It includes boxes 15, 17, 18, 33 and 36. "
                   "Enter box 14 minus box 18 on line 119 of your return."),
            ("15", "Regular and other benefits paid. Used in the repayment chart."),
            ("17", "Employment benefits and support measures paid. Included in box 14."),
            ("18", "Tax-exempt benefits. Included in box 14, but not taxable: that is why "
                   "you subtract it from box 14 before line 119."),
            ("20", "Taxable tuition assistance you received."),
            ("21", "Non-taxable tuition assistance. Deduct it on line 256."),
            ("22", "Income tax deducted from your benefits. Claim it on line 437."),
            ("23", "Quebec income tax deducted from your benefits."),
            ("24", "Non-resident tax deducted from your benefits."),
            ("26", "Overpayment of benefits recovered from you or repaid by you. Part of box 30."),
            ("27", "Reversal of income tax deducted. Part of box 30."),
            ("30", "Total repayment: box 26 plus box 27. Deduct it on line 232, and "
                   "subtract it from box 15 in the repayment chart."),
            ("33", "Payments out of the consolidated revenue fund. Included in box 14."),
            ("36", "Provincial parental insurance plan benefits. Included in box 14."),
        ],
        other="Boxes 18, 24, 26, 27, 30, 33 and 36 are shown in the area "
              "\u201cOther information\u201d of the slip, as a box number and an amount.",
    ),
    "fr": dict(
        heading="Renseignements pour le bénéficiaire",
        chart_title="Case 7 – Tableau du remboursement",
        chart_intro="Si la case 7 indique 30, vous devrez peut-être rembourser une partie "
                    "de vos prestations. Calculez-la avec ce tableau :",
        chart=[
            ("A", "Prestations régulières et autres (case 15) moins le remboursement total (case 30)"),
            ("B", "Votre revenu net de 2008"),
            ("C", "1,25 fois le maximum de la rémunération assurable de 2008"),
            ("D", "Ligne B moins ligne C (si le résultat est négatif, inscrivez 0)"),
            ("E", "Le moins élevé des montants des lignes A et D"),
            ("F", "Remboursement : 30 % de la ligne E"),
        ],
        threshold="51 375,00",
        chart_end="Inscrivez le remboursement de la ligne F aux lignes 235 et 422 de votre "
                  "déclaration.",
        notes=[
            ("14", "Total des prestations versées. Il comprend les cases 15, 17, 18, 33 et 36. "
                   "Inscrivez la case 14 moins la case 18 à la ligne 119 de votre déclaration."),
            ("15", "Prestations régulières et autres prestations versées. Sert au tableau "
                   "du remboursement."),
            ("17", "Prestations d'emploi et mesures de soutien versées. Comprises dans la case 14."),
            ("18", "Prestations exonérées d'impôt. Comprises dans la case 14, mais non "
                   "imposables : c'est pourquoi vous les retranchez de la case 14 avant la ligne 119."),
            ("20", "Aide imposable reçue pour vos frais de scolarité."),
            ("21", "Aide non imposable visant les frais de scolarité. Déduisez-la à la ligne 256."),
            ("22", "Impôt sur le revenu retenu sur vos prestations. Demandez-le à la ligne 437."),
            ("23", "Impôt du Québec retenu sur vos prestations."),
            ("24", "Impôt des non-résidents retenu sur vos prestations."),
            ("26", "Trop-payé de prestations recouvré auprès de vous ou remboursé par vous. Compris dans la case 30."),
            ("27", "Annulation de l'impôt sur le revenu retenu. Comprise dans la case 30."),
            ("30", "Remboursement total : case 26 plus case 27. Déduisez-le à la ligne 232 et "
                   "retranchez-le de la case 15 dans le tableau du remboursement."),
            ("33", "Paiements sur le Trésor. Compris dans la case 14."),
            ("36", "Prestations du régime provincial d'assurance parentale. Comprises dans la case 14."),
        ],
        other="Les cases 18, 24, 26, 27, 30, 33 et 36 figurent dans la zone « Autres "
              "renseignements » du feuillet, sous forme d'un numéro de case et d'un montant.",
    ),
}

BACK_SIZE = (7500, 3410)
BACK_COLUMNS = [(60, 2500), (2560, 4970), (5030, 7440)]
BACK_TOP = 300


class Columns:
    """Lines flowed down the columns of the back of the slip."""

    def __init__(self):
        self.column = 0
        self.y = BACK_TOP
        self.parts = []

    def room(self, lines):
        if self.y + NOTE_PITCH * lines > BACK_SIZE[1] - 40:
            self.column += 1
            self.y = BACK_TOP
            if self.column == len(BACK_COLUMNS):
                raise SystemExit("the back of the slip does not hold its text")

    def next_column(self):
        self.column += 1
        self.y = BACK_TOP

    def paragraph(self, content, bold_lead=None, gap=40, bold=False):
        x0, x1 = BACK_COLUMNS[self.column]
        indent = 0
        if bold_lead:
            indent = BOLD.width(bold_lead + " ", NOTE)
        lines = wrap(content, NOTE, x1 - x0 - indent, bold)
        if not lines:
            raise SystemExit(f"a word of {content!r} is too long for a column")
        self.room(len(lines))
        x0, x1 = BACK_COLUMNS[self.column]
        if bold_lead:
            self.parts.append(text(x0, self.y, bold_lead, NOTE, bold=True))
        for line in lines:
            self.parts.append(text(x0 + indent, self.y, line, NOTE, bold=bold))
            self.y += NOTE_PITCH
        self.y += gap

    def chart(self, rows, threshold):
        x0, x1 = BACK_COLUMNS[self.column]
        field = 520
        for letter, label in rows:
            lines = wrap(label, NOTE, x1 - x0 - field - 230)
            if not lines:
                raise SystemExit(f"a word of {label!r} is too long for the chart")
            self.room(len(lines))
            top = self.y
            for line in lines:
                self.parts.append(text(x0 + 120, self.y, line, NOTE))
                self.y += NOTE_PITCH
            self.parts.append(text(x0, top, letter, NOTE, bold=True))
            fy = self.y - NOTE_PITCH
            self.parts.append(rect(x1 - field - 100, fy - 85, x1 - 100, fy + 30))
            if letter == "C":
                self.parts.append(text(x1 - 130, fy, threshold, NOTE, anchor="end"))
            self.parts.append(text(x1 - 70, fy, letter, NOTE, bold=True))
            self.y += 45
        self.y += 20


def back(language):
    t = BACK[language]
    w, h = BACK_SIZE
    flow = Columns()
    flow.parts.append(text(60, 150, t["heading"], 115, bold=True))
    flow.parts.append(f'<line x1="40" y1="200" x2="{w - 40}" y2="200" stroke="{INK}" stroke-width="{PEN}"/>')
    flow.paragraph(t["chart_title"], gap=0, bold=True)
    flow.paragraph(t["chart_intro"])
    flow.chart(t["chart"], t["threshold"])
    flow.paragraph(t["chart_end"], gap=80)
    flow.next_column()
    for number, note in t["notes"]:
        word = "Box" if language == "en" else "Case"
        flow.paragraph(note, bold_lead=f"{word} {number}", gap=25)
    flow.y += 40
    flow.paragraph(t["other"])
    for x in (2530, 5000):
        flow.parts.append(f'<line x1="{x}" y1="260" x2="{x}" y2="{h - 40}" stroke="{INK}" stroke-width="4"/>')
    return svg(w, h, flow.parts)


FILES = {
    "t4eslip23.svg": two_up,
    "t4eslip14.svg": three_up,
    "t4eslip4.svg": payer_copy,
    "t4eslip2e.svg": lambda: back("en"),
    "t4eslip2f.svg": lambda: back("fr"),
}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, draw in FILES.items():
        path = os.path.join(OUT, name)
        content = draw()
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != content:
                    stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
    if stale:
        raise SystemExit("not what tools/slipartwork.py draws: " + ", ".join(stale))


if __name__ == "__main__":
    main()
