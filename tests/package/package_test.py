#!/usr/bin/env python3
"""The Debian package as a user gets it: built by scripts/package.sh, unpacked into a temporary
root with dpkg-deb -x, and every installed piece used from there: the program, its manual page,
the desktop entry, the AppStream metadata and the bash completion.

    package_test.py build OUT TOP VERSION          scripts/package.sh --output OUT, then unpack
    package_test.py CHECK OUT TOP VERSION STRAV    one check on the unpacked package (below);
                                                   STRAV is the tested build's program
    package_test.py user_folder OUT TOP VERSION STRAV   the program's --user-folder, on STRAV

Exit 77 (skipped) when a tool the check needs is missing.
"""

import glob
import json
import os
import re
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile
import time

SKIP = 77


def skip(reason):
    print("skipped: " + reason)
    sys.exit(SKIP)


def need_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        skip("missing " + ", ".join(missing))


def run(args, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    kwargs.setdefault("timeout", 120)
    return subprocess.run(args, **kwargs)


def ok(args, **kwargs):
    result = run(args, **kwargs)
    assert result.returncode == 0, "%s: status %d\n%s%s" % (
        " ".join(args), result.returncode, result.stdout, result.stderr)
    return result


class Package:
    def __init__(self, out, version):
        self.out = out
        self.version = version
        self.deb = os.path.join(out, "strav_%s_amd64.deb" % version)
        self.root = os.path.join(out, "root")
        self.strav = os.path.join(self.root, "usr/bin/strav")

    def path(self, installed):
        return os.path.join(self.root, installed.lstrip("/"))


def options_of(help_text):
    """Every long option a help text names, leaving out those of another command that it quotes
    (`strav calc --n 1`)."""
    own = re.sub(r"`[^`]*`", "", help_text)
    return sorted(set(re.findall(r"(?<![\w-])--[A-Za-z][\w-]*", own)))


def help_texts(strav):
    """The program's help ("") and each command's that it names ("strav NAME ...")."""
    program_help = ok([strav, "--help"]).stdout
    commands = set(re.findall(r"^\s*(?:usage:\s+)?strav ([a-z]+)\b", program_help, re.MULTILINE))
    assert "calc" in commands, program_help
    texts = {"": program_help}
    for command in sorted(commands):
        texts[command] = ok([strav, command, "--help"]).stdout
    return texts


# ---------------------------------------------------------------------------------------------

def build(package, top):
    need_tools("dpkg-deb", "dpkg-shlibdeps", "lintian", "cpack")
    os.makedirs(package.out, exist_ok=True)
    for old in glob.glob(os.path.join(package.out, "strav_*.deb")):
        os.remove(old)
    env = dict(os.environ,
               STRAV_PACKAGE_BUILD=os.path.join(package.out, "build-package"))
    result = run([os.path.join(top, "scripts/package.sh"), "--output", package.out], env=env,
                 timeout=1500)
    print(result.stdout + result.stderr)
    assert result.returncode == 0, "scripts/package.sh failed (status %d)" % result.returncode
    assert os.path.isfile(package.deb), "no " + package.deb
    shutil.rmtree(package.root, ignore_errors=True)
    ok(["dpkg-deb", "-x", package.deb, package.root])


def check_control(package, top):
    """The package's fields: name, version, Depends computed from the linked libraries, a
    description with a synopsis and a long text, and lintian finds no error in it."""
    fields = ok(["dpkg-deb", "-f", package.deb]).stdout
    field = dict(re.findall(r"^([\w-]+): (.*)$", fields, re.MULTILINE))
    assert field["Package"] == "strav" and field["Version"] == package.version, fields
    assert field["Architecture"] == "amd64", fields
    assert field["Section"] and field["Maintainer"], fields
    # dpkg-shlibdeps: the libraries the program links, each with a version.
    for library in ("libc6", "libstdc++6", "libsdl2-2.0-0", "libncursesw6", "libpng16-16"):
        assert re.search(r"\b%s \(>= " % re.escape(library), field.get("Depends", "")), \
            "Depends lacks %s: %s" % (library, field.get("Depends"))
    # The completion file does nothing without bash-completion, which a minimal system lacks.
    assert "bash-completion" in re.split(r",\s*", field.get("Recommends", "")), fields
    description = re.search(r"^Description: (.+)\n((?: .*\n)+)", fields, re.MULTILINE)
    assert description, "no synopsis and long description:\n" + fields
    assert len(description.group(2).splitlines()) >= 4, fields
    result = run(["lintian", "--tag-display-limit", "0", package.deb], timeout=600)
    errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
    assert not errors, "lintian errors:\n" + "\n".join(errors)


def check_contents(package, top):
    """Every piece is installed where the desktop and the tools look for it, under /usr only,
    with the modes Debian expects; the manual page and the changelog are gzipped."""
    listing = ok(["dpkg-deb", "-c", package.deb]).stdout
    names = {line.split()[-1].lstrip(".") for line in listing.splitlines()}
    for needed in ("/usr/bin/strav", "/usr/lib/strav/strav-window.so",
                   "/usr/lib/strav/strav-terminal.so", "/usr/share/man/man1/strav.1.gz",
                   "/usr/share/applications/strav.desktop",
                   "/usr/share/icons/hicolor/scalable/apps/strav.svg",
                   "/usr/share/icons/hicolor/48x48/apps/strav.png",
                   "/usr/share/bash-completion/completions/strav",
                   "/usr/share/doc/strav/README.md", "/usr/share/doc/strav/LICENSE",
                   "/usr/share/doc/strav/copyright", "/usr/share/doc/strav/changelog.gz"):
        assert needed in names, "%s is not in the package:\n%s" % (needed, listing)
    metainfo = [n for n in names if n.startswith("/usr/share/metainfo/")
                and n.endswith(".metainfo.xml")]
    assert len(metainfo) == 1, listing
    assert all(n.startswith("/usr/") or n == "/" for n in names), listing
    for line in listing.splitlines():
        mode, owner, name = line.split()[0], line.split()[1], line.split()[-1].lstrip(".")
        assert owner == "root/root", line
        expected = ("drwxr-xr-x" if mode[0] == "d" else
                    "-rwxr-xr-x" if name.startswith("/usr/bin/") else "-rw-r--r--")
        assert mode == expected, line
    # No maintainer scripts: nothing runs at install or removal, and `apt-get remove` leaves no
    # dpkg record behind.
    control = ok(["dpkg-deb", "--ctrl-tarfile", package.deb], text=False).stdout
    members = ok(["tar", "-t"], input=control, text=False).stdout.decode().split()
    assert sorted(m.lstrip("./") for m in members if m.strip("./")) == ["control", "md5sums"], \
        members
    for gzipped in ("/usr/share/man/man1/strav.1.gz", "/usr/share/doc/strav/changelog.gz"):
        with open(package.path(gzipped), "rb") as f:
            assert f.read(2) == b"\x1f\x8b", gzipped + " is not gzipped"
    with open(package.path("/usr/share/icons/hicolor/48x48/apps/strav.png"), "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    width, height = int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")
    assert (width, height) == (48, 48), (width, height)


def check_program(package, top, strav):
    """The installed program runs from the unpacked root: its version is the project's, and the
    batch calculation and a headless run give exactly what the tested build gives (the package
    is built apart, with Debian's optimisation and hardening flags)."""
    result = ok([package.strav, "--version"])
    assert result.stdout == "strav %s\n" % package.version, result.stdout
    assert "strav --version" in ok([package.strav, "--help"]).stdout
    for args in (["calc", "--C", "0"], ["calc", "--C", "0", "--fringing", "--resonance"],
                 ["calc", "--L", "12", "--n", "1", "--w1", "2.2", "--f", "2400"],
                 ["calc", "--C", "0", "--fringing", "--sweep", "100:6000:40"]):
        installed, tested = ok([package.strav, *args]), ok([strav, *args])
        assert installed.stdout == tested.stdout, "strav %s differs:\n%s\n%s" % (
            " ".join(args), installed.stdout, tested.stdout)
    json.loads(ok([package.strav, "calc", "--C", "0"]).stdout)

    with tempfile.TemporaryDirectory() as folder:
        keys = "l12.5<Enter>oc0<Enter>c<F7>"
        shown = {}
        for name, program in (("installed", package.strav), ("tested", strav)):
            os.makedirs(os.path.join(folder, name))
            result = ok([program, "--headless", "--keys", keys, "--screen", "-"],
                        cwd=os.path.join(folder, name))
            with open(os.path.join(folder, name, "strav1.dat"), "rb") as saved:
                shown[name] = (result.stdout, saved.read())
        assert "12.50" in shown["installed"][0], shown["installed"][0]
        assert shown["installed"][1].startswith(b"4.5,1.6,30,1,3,8,12.5,144,"), \
            shown["installed"][1]
        assert shown["installed"] == shown["tested"]


def check_user_folder(package, top, strav):
    """--user-folder (the menu entry's way to start) keeps strav1.dat in $XDG_DATA_HOME/strav,
    else ~/.local/share/strav, making the missing folders private to the user; a relative
    XDG_DATA_HOME is ignored; a folder that cannot be made is an error, not a save elsewhere.
    The program's own behaviour: checked on the tested build, no package needed."""
    program = strav
    with tempfile.TemporaryDirectory() as home:
        elsewhere = os.path.join(home, "elsewhere")
        os.makedirs(elsewhere)
        base = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME", "HOME")}
        keys = ["--headless", "--user-folder", "--keys", "l33<Enter><F7>"]
        cases = [
            ("unset", {"HOME": home}, os.path.join(home, ".local/share/strav")),
            ("set", {"HOME": home, "XDG_DATA_HOME": os.path.join(home, "data")},
             os.path.join(home, "data/strav")),
            ("empty", {"HOME": home + "/empty", "XDG_DATA_HOME": ""},
             os.path.join(home, "empty/.local/share/strav")),
            ("relative", {"HOME": home + "/rel", "XDG_DATA_HOME": "data"},
             os.path.join(home, "rel/.local/share/strav")),
        ]
        for name, env, expected in cases:
            ok([program, *keys], cwd=elsewhere, env=dict(base, **env))
            saved = os.path.join(expected, "strav1.dat")
            assert os.path.isfile(saved), "%s: no %s" % (name, saved)
            with open(saved, "rb") as f:
                assert f.read().split(b",")[6] == b"33", name
            mode = stat.S_IMODE(os.stat(expected).st_mode)
            assert mode == 0o700, "%s: %s has mode %o" % (name, expected, mode)
            # The second start reads what the first saved.
            result = ok([program, "--headless", "--user-folder", "--screen", "-"],
                        cwd=elsewhere, env=dict(base, **env))
            assert "33.00" in result.stdout, name
        assert os.listdir(elsewhere) == [], "a settings file went to the current folder"

        # The files the command line names are those of the folder it was typed in.
        with open(os.path.join(elsewhere, "keys.txt"), "w") as f:
            f.write("l21<Enter>")
        env = dict(base, HOME=home)
        ok([program, "--headless", "--user-folder", "--keys-file", "keys.txt", "--keys", "<F7>",
            "--screen", "screen.txt", "--png", "page.png", "--state", "state.json"],
           cwd=elsewhere, env=env)
        assert sorted(os.listdir(elsewhere)) == ["keys.txt", "page.png", "screen.txt",
                                                 "state.json"], os.listdir(elsewhere)
        with open(os.path.join(home, ".local/share/strav/strav1.dat"), "rb") as f:
            assert f.read().split(b",")[6] == b"21"
        for name in ("keys.txt", "page.png", "screen.txt", "state.json"):
            os.remove(os.path.join(elsewhere, name))

        blocked = os.path.join(home, "a-file")
        open(blocked, "w").close()
        result = run([program, *keys], cwd=elsewhere,
                     env=dict(base, HOME=home, XDG_DATA_HOME=blocked))
        assert result.returncode == 2, result
        assert result.stderr.startswith("strav: ") and blocked in result.stderr, result.stderr
        assert os.listdir(elsewhere) == []


def check_man_page(package, top, strav):
    """man renders the installed page with no warning, and it documents every command and every
    option the help texts name, the keys, the settings file with its backup, the exit statuses,
    and examples that run as written."""
    need_tools("man")
    page = package.path("/usr/share/man/man1/strav.1.gz")
    env = dict(os.environ, MANWIDTH="80", LANG="C.UTF-8")
    warnings = ok(["man", "--warnings", "-l", page], env=env)
    assert warnings.stderr == "", "man warns:\n" + warnings.stderr
    text = ok(["man", "-l", page], env=dict(env, MAN_KEEP_FORMATTING="")).stdout
    text = re.sub(".\b", "", text)  # overstrike bold and underline
    text = re.sub(r"\u2010\n\s*", "", text)  # words hyphenated at a line end
    flat = " ".join(text.split())
    # Each command's options in its own part: the program's under OPTIONS, a command's in its
    # subsection under COMMANDS.
    sections = re.split(r"^(?=\S)|^(?=   \S)", text, flags=re.MULTILINE)
    part_of = {}
    for part in sections:
        heading = part.split("\n", 1)[0].strip()
        part_of[heading] = " ".join(part.split())
    for command, help_text in help_texts(package.strav).items():
        heading = "strav " + command if command else "OPTIONS"
        assert heading in part_of, "no part %s in the manual page" % heading
        missing = [o for o in options_of(help_text)
                   if not re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(o), part_of[heading])]
        assert not missing, "the manual page's %s lacks %s" % (heading, ", ".join(missing))
    for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDS", "KEYS", "FILES",
                    "EXIT STATUS", "EXAMPLES"):
        assert re.search(r"^%s$" % heading, text, re.MULTILINE), "no section " + heading
    for needed in ("strav1.dat.bak", "~/.local/share/strav", "$XDG_DATA_HOME/strav",
                   "Ins switches insert mode", "types over", "QIRVO", "tuning step",
                   "F1", "F2", "F7", "F11", "Ctrl+U", "Tab", "strav %s" % package.version):
        assert needed in flat, "the manual page does not say " + needed
    # Each example command runs as written.
    examples = text.split("\nEXAMPLES\n", 1)[1].split("\nSEE ALSO\n", 1)[0]
    commands = [line.strip() for line in re.sub(r"\\\n\s*", " ", examples).splitlines()
                if line.strip().startswith("strav ")]
    assert len(commands) >= 4, examples
    with tempfile.TemporaryDirectory() as folder:
        for command in commands:
            args = shlex.split(command)
            if "--user-folder" in args:
                args = [*args, "--headless"]
                env = dict(os.environ, HOME=folder)
                env.pop("XDG_DATA_HOME", None)
            else:
                env = os.environ
            ok([package.strav, *args[1:]], cwd=folder, env=env)


def check_desktop_entry(package, top, strav):
    """The desktop entry validates, names the installed program and icon, and its command is
    one the program takes."""
    need_tools("desktop-file-validate")
    entry = package.path("/usr/share/applications/strav.desktop")
    result = ok(["desktop-file-validate", entry])
    assert result.stdout == "" and result.stderr == "", result.stdout + result.stderr
    with open(entry) as f:
        keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line
                    and not line.startswith("#"))
    exec_args = shlex.split(keys["Exec"])
    assert exec_args[0] == "strav" and os.access(package.path("/usr/bin/strav"), os.X_OK)
    assert "--user-folder" in exec_args and "--window" in exec_args, keys["Exec"]
    for option in exec_args[1:]:
        assert option in options_of(help_texts(package.strav)[""]), option
    assert keys["Icon"] == "strav" and keys["Terminal"] == "false", keys
    assert os.path.isfile(package.path("/usr/share/icons/hicolor/scalable/apps/strav.svg"))


def check_desktop_start(package, top, strav):
    """The menu's command opens the window on a display (Xvfb), in the user's folder; F7 there
    saves into it and ends the program with status 0."""
    need_tools("xvfb-run", "xdotool")
    with open(package.path("/usr/share/applications/strav.desktop")) as f:
        command = next(line.split("=", 1)[1].strip() for line in f if line.startswith("Exec="))
    args = shlex.split(command)
    with tempfile.TemporaryDirectory() as home:
        env = {k: v for k, v in os.environ.items()
               if k not in ("XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=home, SDL_AUDIODRIVER="dummy", PATH=os.path.dirname(package.strav) +
                   os.pathsep + os.environ.get("PATH", ""))
        session = ('%s & program=$!; '
                   'xdotool search --sync --onlyvisible --name "^STRAV$" >/dev/null; '
                   'sleep 1; xdotool type l44; xdotool key Return; sleep 1; xdotool key F7; '
                   'wait $program') % " ".join(shlex.quote(a) for a in args)
        result = run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c", session],
                     cwd=home, env=env, timeout=180)
        assert result.returncode == 0, "status %d\n%s%s" % (result.returncode, result.stdout,
                                                           result.stderr)
        saved = os.path.join(home, ".local/share/strav/strav1.dat")
        assert os.path.isfile(saved), "the window saved no " + saved
        with open(saved, "rb") as f:
            assert f.read().split(b",")[6] == b"44"


def check_terminal_start(package, top, strav):
    """The installed program finds its terminal front-end (in /usr/lib/strav of its root) and
    runs in a terminal (a tmux pane): an edit, F7, the settings saved, status 0."""
    need_tools("tmux")
    with tempfile.TemporaryDirectory() as home:
        server = "strav-package-%d" % os.getpid()
        status_file = os.path.join(home, "status")
        command = ("cd %s && env TERM=tmux-direct HOME=%s %s --terminal --user-folder; "
                   "echo $? > %s") % (shlex.quote(home), shlex.quote(home),
                                      shlex.quote(package.strav), shlex.quote(status_file))
        tmux = ["tmux", "-L", server, "-f", "/dev/null"]
        ok([*tmux, "new-session", "-d", "-s", "s", "-x", "80", "-y", "30", command])
        try:
            def shown():
                return run([*tmux, "capture-pane", "-t", "s", "-p"]).stdout

            def wait_for(check, what):
                for _ in range(200):
                    if check():
                        return
                    time.sleep(0.1)
                raise AssertionError("no %s; the pane shows:\n%s" % (what, shown()))

            wait_for(lambda: "QIRVO" in shown(), "main screen")
            ok([*tmux, "send-keys", "-t", "s", "l", "5", "5", "Enter"])
            wait_for(lambda: "55.00" in shown(), "l of 55.00")
            ok([*tmux, "send-keys", "-t", "s", "F7"])
            wait_for(lambda: os.path.exists(status_file) and open(status_file).read(), "end")
        finally:
            run([*tmux, "kill-server"])
        with open(status_file) as f:
            assert f.read().strip() == "0"
        with open(os.path.join(home, ".local/share/strav/strav1.dat"), "rb") as f:
            assert f.read().split(b",")[6] == b"55"


def check_appstream(package, top, strav):
    """The AppStream metadata validates, is named by its id, and launches the installed
    desktop entry."""
    need_tools("appstreamcli")
    (metainfo,) = glob.glob(package.path("/usr/share/metainfo/*.metainfo.xml"))
    result = run(["appstreamcli", "validate", "--no-net", metainfo])
    assert result.returncode == 0, result.stdout + result.stderr
    # The metadata, the desktop entry and the icon as one installed tree.
    result = run(["appstreamcli", "validate-tree", "--no-net", package.root])
    assert result.returncode == 0, result.stdout + result.stderr
    with open(metainfo) as f:
        xml = f.read()
    component_id = re.search(r"<id>([^<]+)</id>", xml).group(1)
    assert os.path.basename(metainfo) == component_id + ".metainfo.xml"
    launchable = re.search(r'<launchable type="desktop-id">([^<]+)</launchable>', xml).group(1)
    assert os.path.isfile(package.path("/usr/share/applications/" + launchable)), launchable
    assert '<release version="%s"' % package.version in xml


def complete(package, words):
    """What the installed completion offers for the command line `words` (the last is the word
    being completed)."""
    script = ('source %s; COMP_WORDS=(%s); COMP_CWORD=%d; _strav; printf "%%s\\n" '
              '"${COMPREPLY[@]}"') % (
        shlex.quote(package.path("/usr/share/bash-completion/completions/strav")),
        " ".join(shlex.quote(w) for w in words), len(words) - 1)
    return ok(["bash", "--norc", "-c", script]).stdout.split()


def check_completion(package, top, strav):
    """bash completes every option of each help text, the commands in the first place only,
    and file names after the options that take a file."""
    need_tools("bash")
    texts = help_texts(package.strav)
    for command, help_text in texts.items():
        words = ["strav", command, "--"] if command else ["strav", "--"]
        offered = complete(package, words)
        missing = [o for o in options_of(help_text) if o not in offered]
        assert not missing, "%s does not complete %s" % (" ".join(words), ", ".join(missing))
        if command:
            assert command in complete(package, ["strav", ""]), command
            assert command not in complete(package, ["strav", "--headless", ""]), command
            assert "--window" not in offered, command
    with tempfile.TemporaryDirectory() as folder:
        open(os.path.join(folder, "stub.s1p"), "w").close()
        prefix = os.path.join(folder, "st")
        assert complete(package, ["strav", "calc", "--touchstone", prefix]) == \
            [os.path.join(folder, "stub.s1p")]
        assert complete(package, ["strav", "--headless", "--png", prefix]) == \
            [os.path.join(folder, "stub.s1p")]
    assert complete(package, ["strav", "calc", "--f", ""]) == []
    # A command's own options only: synth asks for --Zo, not for the width.
    assert "--Zo" in complete(package, ["strav", "synth", "--"])
    assert "--w" not in complete(package, ["strav", "synth", "--"])
    for command in ("calc", "line", "synth"):
        # The models as the command's help names them ("--model h75|hjkj|...").
        models = re.search(r"--model (\S+)", texts[command]).group(1).split("|")
        assert complete(package, ["strav", command, "--model", ""]) == models, command


CHECKS = {name[len("check_"):]: f for name, f in globals().items() if name.startswith("check_")}


def main():
    check, out, top, version = sys.argv[1:5]
    package = Package(out, version)
    if check == "build":
        build(package, top)
        return 0
    if check == "user_folder":
        check_user_folder(package, top, sys.argv[5])
        return 0
    if not os.path.isfile(package.deb):
        # CTest runs none of these when package.build fails; it was skipped for a missing tool.
        skip("no package: package.build was skipped")
    if check == "control":
        check_control(package, top)
    elif check == "contents":
        check_contents(package, top)
    else:
        CHECKS[check](package, top, sys.argv[5])
    return 0


if __name__ == "__main__":
    sys.exit(main())
