"""A second, independent reading of the calculation rules, in Python, for differential tests.

Every stored real goes through f32(), which rounds a double to single precision exactly as a
float store does; every formula is evaluated in double (Python floats) in the order written.
A fault raises Fault with the run-time message.
"""
import math
import struct


class Fault(Exception):
    pass


def f32(x):
    if math.isnan(x):
        raise Fault("Illegal function call")
    try:
        single = struct.unpack("f", struct.pack("f", x))[0]
    except OverflowError:  # older Pythons refuse; newer ones round to infinity
        raise Fault("Overflow")
    if math.isinf(single):
        raise Fault("Overflow")
    return single


def c(x):
    """A decimal constant of a formula: the single-precision value nearest to it."""
    return f32(x)


def div(a, b):
    if b == 0:
        raise Fault("Division by zero")
    return chk(a / b)


def chk(x):
    if math.isinf(x):
        raise Fault("Overflow")
    if math.isnan(x):
        raise Fault("Illegal function call")
    return x


def ln(x):
    if x <= 0:
        raise Fault("Illegal function call")
    return math.log(x)


def root(x):
    if x < 0:
        raise Fault("Illegal function call")
    return math.sqrt(x)


def i16(x):
    if x < -32768 or x > 32767:
        raise Fault("Overflow")
    return x


PI_MODEL = c(3.1416)
PI_CONV = c(3.14159)
FOUR_PI = c(12.5664)
GUARD4 = c(1.0e-4)
GUARD5 = c(1.0e-5)


def microstrip(s, w):
    """microstripModel(Er, h, t, w, Zo, eeff, vf) on the state s; returns the (guarded) w."""
    if s["t"] == 0:
        s["t"] = GUARD4
    if s["h"] == 0:
        s["h"] = GUARD4
    if w == 0:
        w = GUARD4
    Er, h, t = s["Er"], s["h"], s["t"]
    ratio = div(w, h)
    k = div(t, chk(1000 * PI_MODEL))
    if ratio > c(0.16):
        weff = f32(chk(w + chk(k * chk(1 + ln(div(chk(2000 * h), t))))))
    else:
        weff = f32(chk(w + chk(k * chk(1 + ln(div(chk(chk(4000 * PI_MODEL) * w), t))))))
    if ratio > 1:
        eeff = f32(chk(div(chk(Er + 1), 2) + div(chk(Er - 1), chk(2 * root(chk(1 + div(chk(12 * h), weff)))))))
        u = div(weff, h)
        Zo = f32(div(377, chk(root(eeff) * chk(chk(u + c(1.393)) + chk(c(2.0 / 3.0) * ln(chk(u + c(1.444))))))))
    else:
        u = div(weff, h)
        eeff = f32(chk(div(chk(Er + 1), 2) + chk(div(chk(Er - 1), 2) * chk(
            div(1, root(chk(1 + div(chk(12 * h), weff)))) + chk(c(0.04) * chk((1 - u) * (1 - u)))))))
        Zo = f32(chk(div(60, root(eeff)) * ln(chk(div(chk(8 * h), weff) + div(weff, chk(4 * h))))))
    vf = f32(div(1, root(eeff)))
    s["Zo"], s["eeff"], s["vf"] = Zo, eeff, vf
    return w


def guard_f(s):
    if s["f"] == 0:
        s["f"] = GUARD5


def from_c(s, C):
    guard_f(s)
    if C == 0:
        C = GUARD5
    w = chk(chk(2 * PI_CONV) * s["f"])
    L = f32(div(1e9, chk(chk(w * w) * C)))
    X = f32(div(1e6, chk(w * C)))
    return C, L, X


def from_l(s, L):
    guard_f(s)
    if L == 0:
        L = GUARD5
    w = chk(chk(2 * PI_CONV) * s["f"])
    C = f32(div(1e9, chk(chk(w * w) * L)))
    X = f32(div(chk(w * L), 1000))
    return L, C, X


def from_x(s, X):
    guard_f(s)
    if X == 0:
        X = GUARD5
    w = chk(chk(2 * PI_CONV) * s["f"])
    C = f32(div(1e6, chk(w * X)))
    L = f32(div(chk(1000 * X), w))
    return X, C, L


def to_reflection(Zo, R, X):
    if R == 0:
        R = GUARD4
    if X == 0:
        X = GUARD4
    r = f32(div(R, Zo))
    x = f32(div(X, Zo))
    D = chk(chk(chk(chk(r * r) + chk(2 * r)) + 1) + chk(x * x))
    gr = f32(div(chk(chk(chk(r * r) - 1) + chk(x * x)), D))
    gi = f32(div(chk(2 * x), D))
    if gr == 0:
        gr = GUARD4
    theta = f32(math.atan(div(gi, gr)))
    if gr < 0:
        theta = f32(chk(theta + PI_CONV))
    mag = f32(root(chk(chk(gr * gr) + chk(gi * gi))))
    return R, X, mag, theta


def to_impedance(Zo, mag, theta):
    D = chk(chk(chk(mag * mag) - chk(chk(2 * mag) * math.cos(theta))) + 1)
    R = f32(div(chk(Zo * chk(1 - chk(mag * mag))), D))
    X = f32(div(chk(chk(chk(2 * Zo) * mag) * math.sin(theta)), D))
    return R, X


def convert_termination(s):
    kind = s["terminationKind"]
    if kind == "c":
        s["C2"] = s["enteredC"]
        s["C2"], s["L2"], s["X2"] = from_c(s, s["C2"])
        s["L2"], s["X2"] = -s["L2"], -s["X2"]
    elif kind == "l":
        s["L2"] = s["enteredL"]
        s["L2"], s["C2"], s["X2"] = from_l(s, s["L2"])
        s["C2"] = -s["C2"]
    elif kind == "x":
        s["X2"] = s["enteredX"]
        s["X2"], s["C2"], s["L2"] = from_x(s, s["X2"])
        s["C2"] = -s["C2"]


def walk_line(s):
    """Stage 3; returns xRun."""
    microstrip(s, s["w2"])
    h, w2, eeff = s["h"], s["w2"], s["eeff"]
    u = div(w2, h)
    s["dl"] = f32(div(chk(chk(chk(c(0.412) * h) * chk(eeff + c(0.3))) * chk(u + c(0.264))),
                      chk(chk(eeff - c(0.258)) * chk(u + c(0.8)))))
    s["Cf"] = f32(div(chk(chk(chk(c(0.0126) * eeff) * w2) * s["dl"]), h))
    n = s["n"]
    lsec = f32(div(s["l"], n))
    wstep = 0.0 if n == 1 else f32(div(chk(w2 - s["w1"]), i16(n - 1)))
    lcur = f32(chk(lsec + s["dl"])) if s["fringingOn"] == 1 else lsec
    wsec = w2
    rrun, xrun = 0.0, s["X2"]
    for _ in range(max(n, 0)):
        wsec = microstrip(s, wsec)
        rrun, xrun, mag, theta = to_reflection(s["Zo"], rrun, xrun)
        if s["f"] == 0:
            s["f"] = GUARD4
        turn = div(chk(chk(lcur * s["f"]) * FOUR_PI), chk(s["vf"] * 300000.0))
        theta = f32(chk(theta - turn))
        rrun, xrun = to_impedance(s["Zo"], mag, theta)
        wsec = f32(chk(wsec - wstep))
        lcur = lsec
    return xrun


def reactance_results(s, xrun):
    s["X1"] = xrun
    X, C, L = from_x(s, s["X1"])
    s["X1"], s["C1"], s["L1"] = X, -C, L
    if s["n"] == 1:
        s["lOverLambda"] = f32(div(chk(s["l"] * s["f"]), chk(s["vf"] * 300000.0)))


def search(s, bound=1000):
    """Entry into resonance mode and the search; returns (fres or None, trials)."""
    s["fSaved"] = s["f"]
    s["f"] = 2.0
    s["xPrev"] = -100000.0
    s["fPrev"] = 1.0
    trials = []
    lo, hi = c(-0.01), c(0.01)
    while True:
        x = walk_line(s)
        trials.append((s["f"], x))
        if lo <= x <= hi:
            fres = abs(s["f"])
            s["f"] = s["fSaved"]
            return fres, trials
        if len(trials) >= bound:
            s["f"] = s["fSaved"]
            return None, trials
        f = s["f"]
        # A first walk on the previous point itself starts the secant again from the entry's
        # point; a secant without slope (the same X twice) ends the search without a resonance.
        if len(trials) == 1 and x == s["xPrev"] and f == s["fPrev"]:
            s["fPrev"], s["xPrev"] = 1.0, -100000.0
        if x == s["xPrev"]:
            s["f"] = s["fSaved"]
            return None, trials
        s["fNext"] = f32(chk(chk(div(chk(f - s["fPrev"]), chk(s["xPrev"] - x)) * x) + f))
        s["fPrev"], s["xPrev"] = f, x
        s["f"] = s["fNext"]


def new_state(**inputs):
    s = dict(Er=4.5, h=1.6, t=30.0, w1=1.0, w2=3.0, n=8, l=10.0, f=144.0, C2=0.0, X2=0.0, L2=0.0,
             terminationKind="", enteredC=0.0, enteredL=0.0, enteredX=0.0, mode=0, fringingOn=0,
             tuningStep=1.0, C1=0.0, L1=0.0, X1=0.0, Zo=0.0, eeff=0.0, vf=0.0, dl=0.0, Cf=0.0,
             lOverLambda=0.0, fSaved=0.0, fPrev=0.0, xPrev=0.0, fNext=0.0)
    s.update(inputs)
    # Every real of the state is a float, the defaults (h = 1.6 above all) included.
    for k, v in s.items():
        if isinstance(v, float):
            s[k] = f32(v)
    return s


def calc(s, resonance=False):
    """What `strav calc` does: one pass from the termination conversion, then optionally the search."""
    convert_termination(s)
    if s["n"] == 0:
        pass  # the walk itself divides by zero
    xrun = walk_line(s)
    if s["mode"] != 1:
        reactance_results(s, xrun)
    if not resonance:
        return s, None
    s["mode"] = 1
    return s, search(s)


if __name__ == "__main__":
    s, _ = calc(new_state(terminationKind="c", enteredC=0.0, fringingOn=1))
    print("open end, fringing:", s["X1"], s["C1"], s["L1"], s["dl"], s["Cf"])
    s, (fres, trials) = calc(new_state(terminationKind="c", enteredC=0.0, fringingOn=1), True)
    print("resonance:", fres, len(trials), [round(t[0], 2) for t in trials[:6]])
