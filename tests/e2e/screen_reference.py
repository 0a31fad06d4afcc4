"""A second, independent reading of what the main screen shows after start-up, in Python.

It reads a settings file, starts the run (defaults and the recovery path included: a fault after
a key gives back the record before it, with the fault's message until the next key), redraws the
main screen, runs the evaluation pass with its prints and, on request, the keys Tab, c (the
fringing toggle), Enter and Del, and gives the 30 text rows of 80 characters as the headless text
dump shows them (code page 437 mapped to Unicode, a cell never printed as a space). The numbers come from
tests/calc/reference_model.py; this file owns the console's text grid, the formatted print, the
settings reader and the order of every print.

usage: screen_reference.py [SETTINGS_FILE | -] [--keys tab,c,enter,del,...]   print the screen
       screen_reference.py --self-test                                    check the reference
"""
import copy
import decimal
import math
import os
import re
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "calc"))
import reference_model as ref  # noqa: E402

Fault = ref.Fault


def _checked_f32(x):
    """A store to single precision that faults when the rounded value leaves the single range
    (struct's "f" packing gives infinity there instead of raising)."""
    if math.isnan(x):
        raise Fault("Illegal function call")
    single = struct.unpack("f", struct.pack("f", x))[0]
    if math.isinf(single):
        raise Fault("Overflow")
    return single


try:
    ref.f32(1e39)
    ref.f32 = _checked_f32  # the model's own store lets an overflow through as infinity
except Fault:
    pass

ROWS, COLUMNS = 30, 80

# Code page 437: the graphic characters the PC font shows for 1..31 and 127; 0 shows as a space.
_LOW_GLYPHS = ("\u0020\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640"
               "\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193"
               "\u2192\u2190\u221f\u2194\u25b2\u25bc")


def cp437_to_unicode(code):
    if code < 32:
        return _LOW_GLYPHS[code]
    if code == 127:
        return "\u2302"
    return bytes([code]).decode("cp437")


# ---------------------------------------------------------------------------------------------
# The console's text grid: cursor, text window, line ends and scrolling, clears.


class Screen:
    def __init__(self):
        self.set_screen_mode()

    def set_screen_mode(self):
        self.cells = [[None] * COLUMNS for _ in range(ROWS)]
        self.row, self.column = 1, 1
        self.colour = 15
        self.top, self.bottom = 1, 29

    def clear_all(self):
        self.cells = [[None] * COLUMNS for _ in range(ROWS)]
        self.row, self.column = self.top, 1

    def set_text_window(self, top, bottom):
        if not 1 <= top <= bottom <= ROWS:
            raise Fault("Illegal function call")
        self.top, self.bottom = top, bottom
        self.row, self.column = top, 1

    def set_colour(self, colour):
        if not 0 <= colour <= 15:
            raise Fault("Illegal function call")
        self.colour = colour

    def position(self, row, column):
        inside = self.top <= row <= self.bottom or row == ROWS
        if not (1 <= column <= COLUMNS and inside):
            raise Fault("Illegal function call")
        self.row, self.column = row, column

    def line_end(self):
        self.column = 1
        if self.row == ROWS and self.bottom < ROWS:
            self.row = self.bottom
        if self.row == self.bottom:
            band = self.cells[self.top - 1:self.bottom]
            self.cells[self.top - 1:self.bottom] = band[1:] + [[None] * COLUMNS]
        else:
            self.row += 1

    def put(self, code):
        if self.column > COLUMNS:
            self.line_end()
        self.cells[self.row - 1][self.column - 1] = code
        self.column += 1

    def print_text(self, text, line_end=True):
        for character in text:
            self.put(ord(character))
        if line_end:
            self.line_end()

    def print_at(self, row, column, text):
        self.position(row, column)
        self.print_text(text)

    def print_formatted(self, template, value, integer=False):
        self.print_text(format_template(template, value, integer))

    def rows(self):
        return ["".join(" " if code is None else cp437_to_unicode(code) for code in line)
                for line in self.cells]

    def dump(self):
        return "".join(row + "\n" for row in self.rows())


# ---------------------------------------------------------------------------------------------
# The formatted print into a number template.

_FIELD = re.compile(r"\.?#+(?:\.#*)?")
_EXACT = decimal.Context(prec=400, rounding=decimal.ROUND_HALF_UP)
_SIXTEEN = decimal.Context(prec=16, rounding=decimal.ROUND_HALF_UP)


def format_template(template, value, integer=False):
    """The template with `value` in its field: a single's exact binary value taken to 16
    significant digits, rounded half up to the field's decimals, with the "%" forms."""
    field = _FIELD.search(template)
    text = field.group(0)
    has_point = "." in text
    p = text.index(".") if has_point else len(text)
    d = len(text) - p - 1 if has_point else 0
    exact = decimal.Decimal(int(value)) if integer else decimal.Decimal(float(value))
    negative = value < 0
    magnitude = _SIXTEEN.plus(abs(exact))
    rounded = magnitude.quantize(decimal.Decimal(1).scaleb(-d), context=_EXACT)
    whole = int(rounded)
    integer_digits = str(whole) if whole else ""
    fraction = str(rounded.quantize(decimal.Decimal(1).scaleb(-d), context=_EXACT))
    fraction = fraction.split(".")[1] if "." in fraction else ""
    tail = "." + fraction if has_point else ""
    m, s = len(integer_digits), 1 if negative else 0
    sign = "-" if negative else ""
    if m + s <= p:
        digits = integer_digits if m else ("0" if m + s < p else "")
        number = (sign + digits).rjust(p) + tail
    elif m + s <= p + 4:
        number = "%" + sign + integer_digits + tail
    else:
        number = "%" + (sign or " ") + exponent_form(magnitude, p, d, has_point)
    return template[:field.start()] + number + template[field.end():]


def exponent_form(magnitude, p, d, has_point):
    before = max(p - 1, 0)
    if before + d == 0:
        before = 1
    total = before + d
    lead = magnitude.adjusted()
    significant = int(magnitude.scaleb(total - 1 - lead, context=_EXACT).quantize(
        decimal.Decimal(1), context=_EXACT))
    if significant >= 10 ** total:
        significant //= 10
        lead += 1
    digits = str(significant)
    exponent = lead - before + 1
    mantissa = digits[:before] + ("." + digits[before:] if has_point else "")
    return "%sE%s%02d" % (mantissa, "+" if exponent >= 0 else "-", abs(exponent))


# ---------------------------------------------------------------------------------------------
# The settings file as read at start.

_NUMBER = re.compile(r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[EeDd][+-]?\d*)?")
FILE_ORDER = ["Er", "h", "t", "w1", "w2", "n", "l", "f", "C2", "X2", "L2"]


class _Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def skip_blanks(self):
        while self.at < len(self.data) and self.data[self.at] == " ":
            self.at += 1

    def begin_item(self):
        self.skip_blanks()
        if self.at >= len(self.data):
            raise Fault("Input past end of file")

    def end_item(self):
        self.skip_blanks()
        if self.data.startswith(",", self.at):
            self.at += 1
        elif self.data.startswith("\r", self.at):
            self.at += 2 if self.data.startswith("\r\n", self.at) else 1

    def number_text(self):
        self.begin_item()
        start = self.at
        while self.at < len(self.data) and self.data[self.at] not in ", \r":
            self.at += 1
        item = self.data[start:self.at].replace("\n", "")
        self.end_item()
        found = _NUMBER.match(item)
        if not found:
            return "0"
        text = found.group(0)
        return re.sub(r"[EeDd]([+-]?)$", r"E\g<1>0", text).replace("D", "E").replace("d", "E")

    def text(self):
        self.begin_item()
        if self.data.startswith('"', self.at):
            end = self.data.find('"', self.at + 1)
            end = len(self.data) if end < 0 else end
            item = self.data[self.at + 1:end]
            self.at = end + 1
        else:
            end = self.at
            while end < len(self.data) and self.data[end] not in ",\r\n":
                end += 1
            item = self.data[self.at:end].rstrip(" ")
            self.at = end
        return item[:255]


def single_from_text(text):
    return ref.f32(float(text))


def integer_from_text(text):
    value = round(float(text))  # ties to even
    if not -32768 <= value <= 32767:
        raise Fault("Overflow")
    return value


def load_settings(s, data):
    """The twelve items into `s`, each stored as soon as it is read; a fault leaves the items
    read before it in place."""
    if data is None:
        raise Fault("File not found")
    reader = _Reader(data.decode("latin-1"))
    for name in FILE_ORDER:
        text = reader.number_text()
        s[name] = integer_from_text(text) if name == "n" else single_from_text(text)
    s["terminationKind"] = reader.text()


# ---------------------------------------------------------------------------------------------
# The screen map: positions, templates and texts of the main screen.

LEGEND = "    < F1 > info   < F2 > shows keys                   < F7 > exit       QIRVO"
TITLE = " S T R A V "
INPUT_FIELDS = [  # in the order the redraw prints them
    ("Er", 5, 4, "   Er :   ####.## "),
    ("h", 6, 4, "   h  :    ###.## mm  "),
    ("t", 7, 4, "   t  :      #### um    "),
    ("w1", 9, 4, "   w1 :   ####.## mm  "),
    ("w2", 10, 4, "   w2 :   ####.## mm  "),
    ("l", 11, 4, "   l  :   ####.## mm  "),
    ("n", 11, 30, "   n  :      #### "),
    ("f", 9, 30, "   f  : ######.## MHz"),
]
TERMINATION_FIELDS = [
    ("C2", 13, "C2 :#######.## pF", "C2 :   ******* pF"),
    ("L2", 14, "L2 :#######.## nH", "L2 :   ******* nH"),
    ("X2", 15, "X2 :#######.## ohm", "X2 :   ******* ohm"),
]
RESULT_FIELDS = [
    ("C1", 22, "C1 :#######.## pF", "C1 :   ******* pF"),
    ("L1", 23, "L1 :#######.## nH", "L1 :   ******* nH"),
    ("X1", 24, "X1 :########.# ohm", "X1 :   ******* ohm"),
]
CF_TEMPLATE = "   Cf :   ###.### pF"
REACTANCE_HEADING = "The left end (1) sees at ######.# MHz :"
RESONANCE_HEADING = "The left end (1) sees j 0 ohm at:       "
ZO_TEMPLATE = "Zo :########.# ohm"
L_OVER_LAMBDA_TEMPLATE = "   l/lambda :###.####"
SEARCH_LINE = "  fres:#######.## MHz"
CONVERGED_LINE = "*      #######.## MHz"
NO_RESONANCE = "no resonance found"
SEARCH_WALK_BOUND = 1000
STAR_LIMIT = 600000


def show_value(screen, row, column, template, star_text, value):
    screen.position(row, column)
    if abs(value) > STAR_LIMIT:
        screen.print_text(star_text)
    else:
        screen.print_formatted(template, value)


# ---------------------------------------------------------------------------------------------
# The redraw and the evaluation pass with its prints.


def draw_frame(screen):
    screen.position(30, 1)
    screen.set_colour(3)
    screen.print_text(LEGEND)
    screen.set_text_window(1, 30)
    screen.set_colour(14)
    for column in range(1, COLUMNS + 1):
        screen.print_at(29, column, chr(95))
    screen.set_text_window(1, 28)
    for column in range(1, COLUMNS + 1):
        screen.print_at(1, column, chr(176))
    screen.set_colour(3)
    screen.print_at(1, 35, TITLE)
    screen.set_colour(7)
    screen.print_at(3, 4, "Input values:")
    screen.print_at(18, 4, "Results:")


def draw_main_screen(screen, s):
    screen.clear_all()  # no viewport is set on the start-up paths: both clears are whole-page
    draw_frame(screen)
    if s["fringingOn"] == 1:
        screen.set_colour(14)
        screen.print_at(13, 52, "on ")
        screen.set_colour(7)
    else:
        screen.print_at(13, 52, "off")
    for name, row, column, template in INPUT_FIELDS:
        screen.position(row, column)
        screen.print_formatted(template, s[name], integer=(name == "n"))


def convert_termination(screen, s):
    markers = {"c": "*  ", "l": " * ", "x": "  *"}.get(s["terminationKind"])
    if markers:
        for row, marker in zip((13, 14, 15), markers):
            screen.print_at(row, 4, marker)
    ref.convert_termination(s)
    screen.print_at(3, 26, " " * 15)
    screen.set_colour(7)
    for name, row, template, star_text in TERMINATION_FIELDS:
        show_value(screen, row, 7, template, star_text, s[name])


def draw_picture(screen, s):
    screen.print_at(27, 4, " " * 21)
    # The picture is graphics only: it changes no text cell. Its one fault is the section
    # length l / n with n = 0, raised after the field and the grid.
    if s["n"] == 0:
        raise Fault("Division by zero")


def walk_line(screen, s):
    """Stage 3; Cf is shown once it is computed, before the sections are walked."""
    shown = s["Cf"]
    s["Cf"] = None
    try:
        x_run = ref.walk_line(s)
    except Fault:
        if s["Cf"] is None:
            s["Cf"] = shown
        else:
            screen.print_at(13, 30, format_template(CF_TEMPLATE, s["Cf"]))
        raise
    screen.print_at(13, 30, format_template(CF_TEMPLATE, s["Cf"]))
    return x_run


def show_reactance_results(screen, s, x_run):
    before = dict(s)
    try:
        ref.reactance_results(s, x_run)
        late_fault = None
    except Fault as fault:
        # Only l/lambda is computed after the prints: find out whether the fault came later.
        probe = dict(before)
        ref.from_x(probe, x_run)  # raises again when the equivalents themselves fault
        X, C, L = ref.from_x(dict(before), x_run)
        s["f"], s["X1"], s["C1"], s["L1"] = probe["f"], X, -C, L
        late_fault = fault
    screen.position(20, 4)
    screen.print_formatted(REACTANCE_HEADING, s["f"])
    for name, row, template, star_text in RESULT_FIELDS:
        show_value(screen, row, 7, template, star_text, s[name])
    screen.print_at(26, 7, " " * 23)
    if s["n"] == 1:
        screen.position(26, 7)
        screen.print_formatted(ZO_TEMPLATE, s["Zo"])
    screen.print_at(27, 4, " " * 26)
    if late_fault:
        raise late_fault
    if s["n"] == 1:
        screen.position(27, 4)
        screen.print_formatted(L_OVER_LAMBDA_TEMPLATE, s["lOverLambda"])


def resonance_search(screen, s, x_run):
    """The secant steps after the first walk, each followed by its prints and the next walk."""
    low, high = ref.c(-0.01), ref.c(0.01)
    walks = 1
    while True:
        screen.print_at(20, 4, RESONANCE_HEADING)
        x = x_run
        if low <= x <= high:
            screen.position(22, 4)
            screen.print_formatted(CONVERGED_LINE, abs(s["f"]))
            s["f"] = s["fSaved"]
            for row in range(3, 8):
                screen.print_at(row, 50, " " * 24)
            return
        if walks >= SEARCH_WALK_BOUND:
            s["f"] = s["fSaved"]
            screen.print_at(22, 4, NO_RESONANCE.ljust(21))
            return
        f = s["f"]
        if walks == 1 and x == s["xPrev"] and f == s["fPrev"]:
            s["fPrev"], s["xPrev"] = 1.0, -100000.0
        if x == s["xPrev"]:
            s["f"] = s["fSaved"]
            screen.print_at(22, 4, NO_RESONANCE.ljust(21))
            return
        s["fNext"] = ref.f32(ref.chk(ref.chk(ref.div(ref.chk(f - s["fPrev"]),
                                                     ref.chk(s["xPrev"] - x)) * x) + f))
        s["fPrev"], s["xPrev"] = f, x
        screen.position(22, 4)
        screen.print_formatted(SEARCH_LINE, f if x < low else abs(f))
        s["f"] = s["fNext"]
        x_run = walk_line(screen, s)
        walks += 1


AT_TERMINATION, AT_PICTURE, AT_LINE_WALK = range(3)


def evaluate(screen, s, start):
    if start <= AT_TERMINATION:
        convert_termination(screen, s)
    if start <= AT_PICTURE:
        draw_picture(screen, s)
    x_run = walk_line(screen, s)
    if s["mode"] == 1:
        resonance_search(screen, s, x_run)
    else:
        show_reactance_results(screen, s, x_run)


def redraw(screen, s):
    draw_main_screen(screen, s)
    evaluate(screen, s, AT_TERMINATION)


# ---------------------------------------------------------------------------------------------
# Start-up, the keys, the recovery path.

DEFAULTS = dict(Er=4.5, h=1.6, t=30.0, w1=1.0, w2=3.0, n=8, l=10.0, f=144.0)


def first_state():
    s = ref.new_state()
    for name in DEFAULTS:
        s[name] = 0 if name == "n" else 0.0
    return s


def show_message(screen, message):
    """A fault's message on the prompt line in the prompt colour; its width, which the next key
    clears."""
    screen.set_colour(14)
    screen.print_at(3, 26, message)
    screen.set_colour(7)
    return len(message)


def restore_defaults(screen, s, message=None):
    """The eight defaults, drawn afresh; the message shown when there is one. Returns the width of
    the message left standing (0 for none)."""
    for name, value in DEFAULTS.items():
        s[name] = value if name == "n" else ref.f32(value)
    if s["mode"] == 1:
        s["fSaved"] = s["f"]  # the search after the redraw puts the default f back, not the old one
    screen.set_screen_mode()
    try:
        redraw(screen, s)
    except Fault as fault:
        # A fault while the recovery itself redraws does not loop: its message on the prompt line.
        return show_message(screen, str(fault))
    return show_message(screen, message) if message else 0


def give_back(screen, s, before, message):
    """A fault after a key: the record as it stood before the key, drawn afresh, and the fault's
    message; the defaults when that record faults again."""
    s.clear()
    s.update(copy.deepcopy(before))
    screen.set_screen_mode()
    try:
        redraw(screen, s)
    except Fault as fault:
        return restore_defaults(screen, s, str(fault))
    return show_message(screen, message)


def tab(screen, s):
    if s["mode"] == 0:
        s["mode"] = 1
        for row in (22, 23, 24):
            screen.print_at(row, 4, " " * 21)
        screen.print_at(26, 7, " " * 23)
        screen.print_at(27, 7, " " * 23)
        s["fSaved"] = s["f"]
        s["f"] = 2.0
        s["xPrev"], s["fPrev"] = -100000.0, 1.0
        evaluate(screen, s, AT_LINE_WALK)
    else:
        s["mode"] = 0
        screen.print_at(22, 4, " " * 21)
        evaluate(screen, s, AT_TERMINATION)


def toggle_fringing(screen, s):
    if s["fringingOn"] == 0:
        s["fringingOn"] = 1
        screen.set_colour(14)
        screen.print_at(13, 52, "on ")
        screen.set_colour(7)
    else:
        s["fringingOn"] = 0
        screen.print_at(13, 52, "off")
    evaluate(screen, s, AT_PICTURE)


KEYS = {
    "tab": tab,
    "c": toggle_fringing,
    "enter": lambda screen, s: evaluate(screen, s, AT_PICTURE),
    "del": redraw,
}


def run(settings_bytes, keys=()):
    """The screen and the state once start-up and the keys have run. `settings_bytes` is the
    content of strav1.dat, or None when there is no such file."""
    screen, s = Screen(), first_state()
    try:
        load_settings(s, settings_bytes)
        kind = s["terminationKind"]
        if kind in ("c", "l", "x"):
            s["entered" + kind.upper()] = s[kind.upper() + "2"]
        screen.set_screen_mode()
        redraw(screen, s)
    except Fault:
        notice = restore_defaults(screen, s)
    else:
        notice = 0
    for key in keys:
        if notice:
            screen.print_at(3, 26, " " * notice)  # a message stands until the next key
            notice = 0
        before = copy.deepcopy(s)
        try:
            KEYS[key](screen, s)
        except Fault as fault:
            notice = give_back(screen, s, before, str(fault))
    return screen, s


def screen_text(settings_bytes, keys=()):
    return run(settings_bytes, keys)[0].dump()


# ---------------------------------------------------------------------------------------------
# Self-test: the reference against the worked examples of the rules.


def _self_test():
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append("%s: got %r, want %r" % (what, got, want))

    for template, value, integer, want in [
        ("   Er :   ####.## ", 4.5, False, "   Er :      4.50 "),
        ("   Er :   ####.## ", -0.5, False, "   Er :     -0.50 "),
        ("###.##", -0.5, False, " -0.50"),
        ("   t  :      #### um    ", 30.0, False, "   t  :        30 um    "),
        ("   n  :      #### ", 8, True, "   n  :         8 "),
        ("   l/lambda :###.####", 0.25, False, "   l/lambda :  0.2500"),
        ("   l/lambda :###.####", 0.0, False, "   l/lambda :  0.0000"),
        ("X1 :########.# ohm", -2.25, False, "X1 :      -2.3 ohm"),
        ("###.##", 0.125, False, "  0.13"),
        ("###.##", -0.001, False, " -0.00"),
        ("###.##", ref.f32(0.145), False, "  0.14"),
        ("###.##", 0.001, False, "  0.00"),
        ("###.##", -0.5, False, " -0.50"),
        ("#.##", -0.5, False, "-.50"),
        ("####", 0.6, False, "   1"),
        ("####", ref.f32(0.0001), False, "   0"),
        ("###.##", 999.99, False, "999.99"),
        ("###.##", 1000.0, False, "%1000.00"),
        ("###.##", -100.0, False, "%-100.00"),
        ("###.##", 1234567.0, False, "%1234567.00"),
        ("###.##", 12345678.0, False, "% 12.35E+06"),
        ("###.##", -12345678.0, False, "%-12.35E+06"),
        ("###.##", 99999999.0, False, "% 10.00E+07"),
        ("   f  : ######.## MHz", 1e20, False, "   f  : % 10000.00E+16 MHz"),
        ("   t  :      #### um    ", 1e30, False, "   t  :      % 100E+28 um    "),
        ("   n  :      #### ", -32768, True, "   n  :      %-32768 "),
    ]:
        expect("format %r %r" % (template, value), format_template(template, value, integer), want)

    # No settings file: the defaults, no kind marker, the results of the open walk from X2 = 0.
    rows = run(None)[0].rows()
    expect("row 1", rows[0], "\u2591" * 34 + TITLE + "\u2591" * 35)
    expect("row 29", rows[28], "_" * 80)
    expect("row 30", rows[29], LEGEND + "   ")
    expect("row 3", rows[2], "   Input values:" + " " * 64)
    expect("row 5", rows[4], "      Er :      4.50 ".ljust(80))
    expect("row 6", rows[5], "      h  :      1.60 mm  ".ljust(80))
    expect("row 7", rows[6], "      t  :        30 um    ".ljust(80))
    expect("row 9", rows[8], "      w1 :      1.00 mm         f  :    144.00 MHz".ljust(80))
    expect("row 11", rows[10], "      l  :     10.00 mm         n  :         8 ".ljust(80))
    expect("row 13 col 1-7", rows[12][:10], "      C2 :")
    expect("row 13 flag", rows[12][51:54], "off")
    expect("row 18", rows[17], "   Results:".ljust(80))
    expect("row 20", rows[19], "   The left end (1) sees at    144.0 MHz :".ljust(80))
    expect("rows 26, 27", rows[25] + rows[26], " " * 160)
    expect("row 28", rows[27], " " * 80)

    # A stored open end with kind "c": the marker beside C2, the star texts of L2 and X2.
    rows = run(b'4.5,1.6,30,1,3,8,10,144,0,0,0,"c"\r\n')[0].rows()
    expect("c marker", [rows[12][3], rows[13][3], rows[14][3]], ["*", " ", " "])
    expect("C2 row", rows[12][6:23], "C2 :      0.00 pF")
    expect("L2 row", rows[13][6:23], "L2 :   ******* nH")
    expect("X2 row", rows[14][6:24], "X2 :   ******* ohm")

    # A stored 5 pF and a stored 10 nH, and their results at 144 MHz.
    rows = run(b'4.5,1.6,30,1,3,8,10,144,5,0,0,"c"\r\n')[0].rows()
    expect("5 pF termination", [rows[r][3:24] for r in (12, 13, 14)],
           ["*  C2 :      5.00 pF ", "   L2 :   -244.31 nH ", "   X2 :   -221.05 ohm"])
    expect("5 pF results", [rows[r][6:24] for r in (21, 23)],
           ["C1 :      6.07 pF ", "X1 :    -182.0 ohm"])
    rows = run(b'4.5,1.6,30,1,3,8,10,144,0,0,10,"l"\r\n')[0].rows()
    expect("10 nH", [rows[13][3:4], rows[14][6:24], rows[23][6:24]],
           ["*", "X2 :      9.05 ohm", "X1 :      12.7 ohm"])

    # Fringing on with an open end, n = 1 and equal widths: the flag, Zo, l/lambda, the search.
    screen, s = run(b'4.5,1.6,30,3,3,1,10,144,0,0,0,"c"\r\n', ["c"])
    rows = screen.rows()
    expect("flag on", rows[12][51:54], "on ")
    expect("open end, n = 1", [rows[23][6:24], rows[25][6:24], rows[26][3:24]],
           ["X1 :    -842.0 ohm", "Zo :      49.8 ohm", "   l/lambda :  0.0088"])
    rows = run(b'4.5,1.6,30,1,3,8,10,144,0,0,0,"c"\r\n', ["c", "tab"])[0].rows()
    expect("fringing search", rows[21][3:24], "*         3427.58 MHz")

    # n = 1 with equal widths: Zo and l/lambda are shown.
    rows = run(b'4.5,1.6,30,3,3,1,10,144,0,0,0,"c"\r\n')[0].rows()
    expect("Zo row", rows[25][6:16], "Zo :      ")
    expect("l/lambda row", rows[26][3:16], "   l/lambda :")

    # n = 0: the first pass divides by zero and the recovery draws the defaults.
    zero, default = run(b'4.5,1.6,30,1,3,0,10,144,0,0,0,""\r\n')[0], run(None)[0]
    expect("n = 0 recovers", zero.rows(), default.rows())

    # Five items only: all defaults.
    expect("five items", run(b"1,2,3,4,5")[0].rows(), default.rows())

    # The search after Tab agrees with the model's own search, walk for walk.
    for line, fringing in [(b'4.5,1.6,30,1,3,8,10,144,0,0,0,"c"\r\n', 1),
                           (b'4.5,1.6,30,1,3,8,10,144,5,0,0,"c"\r\n', 0),
                           (b'4.5,1.6,30,3,3,1,10,144,0,0,0,"c"\r\n', 1)]:
        screen, s = Screen(), first_state()
        load_settings(s, line)
        s["enteredC"], s["fringingOn"] = s["C2"], fringing
        redraw(screen, s)
        model = dict(s)
        model_fres, _ = ref.search(model)
        tab(screen, s)
        row22 = screen.rows()[21]
        expect("search %r" % line, row22[3:24], format_template(CONVERGED_LINE, model_fres))
        expect("f back %r" % line, s["f"], model["f"])
    screen, s = run(b'4.5,1.6,30,1,3,8,10,144,0,0,0,"c"\r\n', ["tab"])
    expect("open end fres", screen.rows()[21][3:24], "*         3654.46 MHz")
    expect("search rows 23, 24", screen.rows()[22] + screen.rows()[23], " " * 160)
    expect("resonance heading", screen.rows()[19][3:43], RESONANCE_HEADING)

    # A shorted end: the second walk gives the same X, the secant has no slope, and the search
    # ends without a resonance; the inputs stay.
    screen, s = run(b'4.5,1.6,30,1,3,8,12,144,0,0,0,""\r\n', ["tab"])
    expect("short: no resonance", screen.rows()[21][3:24], NO_RESONANCE.ljust(21))
    expect("short: inputs stay", (s["mode"], s["l"], s["f"]), (1, 12.0, 144.0))
    expect("short: no fault", screen.rows()[2][25:41].strip(), "")

    # An open stub cut to resonate near f: each Enter finds the resonance again.
    fr4 = b'4.4,1.6,35,3,3,1,31,1296,0,0,0,"c"\r\n'
    shown = [run(fr4, ["c", "tab"] + ["enter"] * k)[0].rows()[21][3:24] for k in range(4)]
    expect("fr4 stub: converged each time", [line[0] for line in shown], ["*"] * 4)
    expect("fr4 stub: near 1299.6", [abs(float(line.split()[1]) - 1299.6) < 0.1 for line in shown],
           [True] * 4)

    for failure in failures:
        print("FAIL", failure)
    print("%d failed" % len(failures))
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return _self_test()
    keys = []
    if "--keys" in argv:
        at = argv.index("--keys")
        keys = [key for key in argv[at + 1].split(",") if key]
        argv = argv[:at] + argv[at + 2:]
    data = None
    if len(argv) > 1:
        if argv[1] == "-":
            data = sys.stdin.buffer.read()
        elif os.path.exists(argv[1]):
            with open(argv[1], "rb") as file:
                data = file.read()
    sys.stdout.write(screen_text(data, keys))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
