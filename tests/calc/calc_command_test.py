"""`strav calc` as a command: options, exit statuses and the shape of its output.

usage: calc_command_test.py STRAV
The numbers themselves are checked bit for bit by differential_test.py.
"""
import json
import struct
import subprocess
import sys


def f32(x):
    """The single-precision value nearest to x."""
    return struct.unpack("f", struct.pack("f", x))[0]


def run(strav, *args):
    done = subprocess.run([strav, "calc", *args], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def main():
    strav = sys.argv[1]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    for help in ("--help", "-h"):
        status, out, _ = run(strav, help)
        check(status == 0 and "--resonance" in out, f"{help} prints the usage, status 0")
        check("C2 = L2 = X2 = 0: end 2 shorted" in out and "none" not in out,
              f"{help}: no termination option is said to be a shorted end 2")

    # Each mistake: status 2, one line on standard error that names the option and points at
    # --help, nothing on standard output.
    for bad, named in ((["--bogus"], "--bogus"), (["--Er"], "--Er"), (["--Er", "abc"], "--Er"),
                       (["--l", "1,5"], "--l"), (["--n", "40000"], "--n"), (["--f", "1e39"], "--f"),
                       (["--C", "1", "--L", "2"], "--L"), (["--fringing=1"], "--fringing"),
                       (["--sweep", "1:2"], "--sweep")):
        status, out, err = run(strav, *bad)
        check(status == 2 and out == "" and err.count("\n") == 1 and err.endswith("\n")
              and named in err and "strav calc --help" in err and "usage" not in err,
              f"bad options {bad}: status 2, one line naming {named}: {err!r}")

    status, out, err = run(strav, "--version")
    check(status == 0 and out == "strav 0.5.0\n" and err == "", f"--version: {out!r} {err!r}")

    # The vocabulary: "version" and "model" first, the inputs and the results under unit-suffixed
    # names, booleans as true and false, the same keys on every model.
    stub = ["w1_mm", "w2_mm", "n", "l_mm", "f_MHz", "termination", "C2_pF", "fringing"]
    for model, losses, resistance in (("h75", [], []),
                                      ("hjkj", ["tand", "rho_ohm_m", "rough_um"], ["R1_ohm"])):
        status, out, _ = run(strav, "--model", model, "--C", "0", "--fringing", "--resonance")
        result = json.loads(out)
        want = (["version", "model", "Er", "h_mm", "t_um"] + losses + stub +
                ["X1_ohm", "C1_pF", "L1_nH"] + resistance + ["Zo_ohm", "eeff", "vf", "dl_mm",
                                                             "fres_MHz", "Q"] +
                [k.replace("R1", "R1_fres") for k in resistance] +
                # The open end radiates on a lossy model: its own Q beside the total.
                ["Q_radiation" for k in resistance] +
                ["dX1_df_ohm_MHz", "converged", "evaluations", "warnings"])
        check(status == 0 and list(result) == want, f"{model}: keys {list(result)}")
        check(result["version"] == "0.5.0" and result["model"] == model and
              result["fringing"] is True and result["converged"] is True, f"{model}: {result}")
    status, out, _ = run(strav)
    check(status == 0 and out.startswith('{"version": "0.5.0", "model": "h75", "Er": 4.5, '
                                         '"h_mm": 1.6, "t_um": 30, ') and
          '"termination": "short", "fringing": false, "X1_ohm": 3.5086925, "C1_pF"' in out,
          f"the defaults: a shorted end 2, the screen's singles in shortest decimals: {out}")
    check("fres_MHz" not in json.loads(out), "no search members without --resonance")

    # --state: the screen's record under its own names, as the headless program writes it.
    status, out, _ = run(strav, "--state")
    state = json.loads(out)
    check(status == 0, "defaults: status 0")
    check(out.startswith('{"version": "0.5.0", "model": "h75", "Er": 4.5, "h": 1.6, "t": 30, '),
          f"the version and the model first, then the state in shortest decimals: {out[:60]}")
    check(state["terminationKind"] == "" and state["C2"] == 0 and state["tuningStep"] == 1,
          "defaults: no kind, C2 = 0, tuning step 1")
    check("fres" not in state, "no search members without --resonance")

    status, out, _ = run(strav)
    result = json.loads(out)
    check(status == 0 and out.startswith('{"version": "0.5.0", "model": "h75", "Er": 4.5, '
                                         '"h_mm": 1.6, "t_um": 30, '),
          f"the version and the model first, then the inputs with their units: {out[:80]}")
    check(result["termination"] == "short" and result["fringing"] is False
          and "C2_pF" not in result, f"defaults: a short, no fringing: {result}")

    # The number syntax of the program: D exponent, blanks, the --name=value form.
    status, out, _ = run(strav, "--C", " 5D0 ", "--w1=3", "--n", "1", "--fringing", "--state")
    state = json.loads(out)
    check(state["terminationKind"] == "c" and state["enteredC"] == 5 and state["C2"] == 5,
          "--C 5D0: kind c with 5 pF")
    check(state["w1"] == 3 and state["n"] == 1 and state["fringingOn"] == 1,
          "--w1=3 --n 1 --fringing")

    # The batch vocabulary holds the record's numbers, bit for bit, under its own keys.
    for extra in ([], ["--C", "0", "--fringing"], ["--L", "10", "--n", "1", "--w1", "3"],
                  ["--X", "-30", "--n", "3", "--f", "2345.678"], ["--C", "5", "--Er", "9.8"]):
        _, out, _ = run(strav, *extra, "--state")
        state = json.loads(out)
        _, out, _ = run(strav, *extra)
        result = json.loads(out)
        for record, key in (("X1", "X1_ohm"), ("C1", "C1_pF"), ("L1", "L1_nH"), ("Zo", "Zo_ohm"),
                            ("eeff", "eeff"), ("vf", "vf"), ("dl", "dl_mm"), ("f", "f_MHz"),
                            ("l", "l_mm"), ("w1", "w1_mm"), ("w2", "w2_mm"), ("h", "h_mm")):
            check(f32(result[key]) == f32(state[record]) and result[key] == state[record],
                  f"{extra}: {key} {result[key]} is the record's {record} {state[record]}")

    status, out, _ = run(strav, "--C", "0", "--fringing", "--resonance", "--state")
    state = json.loads(out)
    check("reason" not in state, "a resonance found: no reason")
    check(state["mode"] == 1 and state["walks"] == 19 and len(state["trials"]) == 19,
          "resonance: mode 1, 19 walks with their trials")
    check(f32(state["fres"]) == f32(3427.57568) and state["f"] == 144 and state["trials"][0][0] == 2,
          "resonance: fres, f back to 144, first trial at 2 MHz")
    status, out, _ = run(strav, "--C", "0", "--fringing", "--resonance")
    result = json.loads(out)
    check(result["fres_MHz"] == state["fres"] and result["evaluations"] == 19
          and result["converged"] is True and result["Q"] is None,
          f"resonance in the vocabulary: the record's fres, 19 walks, no Q: {result}")

    # Standard output that cannot take the result (a full disk) fails the run.
    with open("/dev/full", "w") as full:
        done = subprocess.run([strav, "calc", "--C", "0"], stdout=full, stderr=subprocess.PIPE,
                              text=True, timeout=60)
    check(done.returncode == 1 and "standard output: No space left on device" in done.stderr,
          f"a full standard output: status 1 with the reason, got {done.returncode} {done.stderr!r}")

    status, out, _ = run(strav, "--L", "10", "--resonance")
    check(status == 0 and json.loads(out)["fres_MHz"] is None and
          json.loads(out)["reason"] == "the secant has no slope: two trials of the same X1",
          f"an inductive end: no resonance, and why: {out}")
    status, out, _ = run(strav, "--L", "10", "--resonance", "--state")
    state = json.loads(out)
    check(status == 0 and state["fres"] is None and state["walks"] == 2 and state["f"] == 144,
          "an inductive end: the secant has no slope, no resonance, f back to 144")
    check(state.get("reason") == "the secant has no slope: two trials of the same X1",
          f"an inductive end: the reason is the secant, got {state.get('reason')!r}")
    check(list(state)[-4:] == ["fres", "reason", "walks", "trials"], f"members {list(state)}")
    status, out, _ = run(strav, "--L", "10", "--resonance")
    result = json.loads(out)
    check(status == 0 and result["fres_MHz"] is None
          and result.get("reason") == "the secant has no slope: two trials of the same X1",
          f"an inductive end in the vocabulary: fres_MHz null and the reason: {result}")

    status, out, _ = run(strav, "--C", "0", "--fringing", "--state")
    check(status == 0 and '"h": 1.6,' in out, f"h written as 1.6: {out[:60]}")
    for bad, text in ((["--state", "--sweep", "1:2:3"], "--state cannot be combined with --sweep"),
                      (["--state", "--model", "hjkj"], "--state prints the screen's record")):
        status, out, err = run(strav, *bad)
        check(status == 2 and out == "" and text in err, f"{bad}: {status} {err!r}")

    # Inputs inside their ranges whose arithmetic faults on the screen fault here too.
    status, out, err = run(strav, "--L", "3e37", "--f", "3000")
    check(status == 1 and json.loads(out) == {"version": "0.5.0", "model": "h75", "fault": "Overflow"}
          and err == "strav calc: Overflow\n", "a fault: JSON on stdout, message on stderr, status 1")
    status, out, err = run(strav, "--w1", "1e-30")
    check(status == 1 and json.loads(out) == {"version": "0.5.0", "model": "h75",
                                              "fault": "Illegal function call"}
          and "Illegal function call" in err, "a fault of a width inside its range")

    # Outside the physical ranges every model keeps: a usage error that names the option, the
    # value and the range, before any pass; the screen's model takes a negative length.
    for bad, range_text in ((["--n", "0"], "1 <= n <= 32767"), (["--n", "-3"], "1 <= n <= 32767"),
                            (["--w1", "0"], "w1 > 0 mm"), (["--t", "-5"], "t >= 0 um"),
                            (["--h", "0"], "h > 0 mm"), (["--f", "-5"], "f > 0 MHz"),
                            (["--Er", "0.5"], "Er >= 1")):
        for model in ([], ["--model", "hjkj"]):
            status, out, err = run(strav, *bad, *model)
            check(status == 2 and out == "" and err ==
                  f"strav calc: {' '.join(bad)}: the allowed range is {range_text} "
                  "(strav calc --help lists the options)\n", f"{bad} {model}: {status} {err!r}")
    status, out, _ = run(strav, "--l", "-3")
    check(status == 0 and json.loads(out)["l_mm"] == -3, "h75 takes a negative length")

    for failure in failures:
        print("FAILED:", failure)
    print(f"{'no' if not failures else len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
