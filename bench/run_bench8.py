#!/usr/bin/env python3
"""Benchmark: the 8-bit assemblers against their peers.

gen_bench8.py writes one program per family in the spelling of each
assembler. Before any figure is printed, the bytes of every peer are compared
with ruvo's flat image (-Fbin): dasm and 64tass write the same image; crasm's
S-records are read in file order; GNU as keeps a section per block, taken out
with objcopy; acme and pasmo keep one 64 KiB image, so each block is
assembled by itself as well and the images joined. Then every assembler
assembles the whole source, taking turns, several times; reported are the
median wall and user time and the median peak RSS, and ruvo/peer ratios.

    bench/run_bench8.py --build build                      # 500k lines, every family
    bench/run_bench8.py --build build --families z80 --lines 100000 --runs 3
    bench/run_bench8.py --build build --scaling            # 10k, 100k, 500k, 2M lines
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_bench8  # noqa: E402
from run_bench import run_measured  # noqa: E402


def srec_data(path):
    """The data of the S1/S2/S3 records of path, in file order."""
    out = bytearray()
    width = {"S1": 2, "S2": 3, "S3": 4}
    with open(path) as f:
        for line in f:
            w = width.get(line[:2])
            if w:
                n = int(line[2:4], 16)
                out += bytes.fromhex(line[4 + 2 * w:2 + 2 * n])
    return bytes(out)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Tool:
    """name, the dialect it reads, how to run it on src writing out, how to
    read the image back, whether its image is checked block by block."""

    def __init__(self, name, dialect, cmd, image=read, per_block=False):
        self.name, self.dialect, self.cmd, self.image, self.per_block = \
            name, dialect, cmd, image, per_block


def tools(family, build):
    ruvo = os.path.join(build, "ruvo_%s_oldstyle" % family)
    opts = ["-m6801"] if family == "6800" else []
    out = [Tool("ruvo", "ruvo", lambda s, o: [ruvo, "-quiet"] + opts + ["-Fbin", "-o", o, s])]
    have = shutil.which
    if family == "6502":
        if have("64tass"):
            out.append(Tool("64tass", "64tass",
                            lambda s, o: ["64tass", "-q", "-w", "--long-address", "-b", "-o", o, s]))
        if have("acme"):
            out.append(Tool("acme", "acme", lambda s, o: ["acme", "-f", "plain", "-o", o, s],
                            per_block=True))
    if family in ("6502", "6800") and have("dasm"):
        out.append(Tool("dasm", "dasm", lambda s, o: ["dasm", s, "-f3", "-o" + o]))
    if family == "6800" and have("crasm"):
        out.append(Tool("crasm", "crasm", lambda s, o: ["crasm", "-o", o, s], image=srec_data))
    if family == "z80":
        if have("z80-unknown-coff-as"):
            out.append(Tool("gas", "gas", lambda s, o: ["z80-unknown-coff-as", "-o", o, s],
                            image=None))
        if have("pasmo"):
            out.append(Tool("pasmo", "pasmo", lambda s, o: ["pasmo", s, o], per_block=True))
    return out


class Refused(Exception):
    pass


def run_quiet(cmd):
    p = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if p.returncode != 0:
        raise Refused("command failed (%d): %s\n%s" % (p.returncode, " ".join(cmd),
                                                  p.stderr.decode(errors="replace")[-2000:]))


def gas_image(obj, blocks, work):
    data = b""
    for k in range(blocks):
        part = os.path.join(work, "gas-block.bin")
        run_quiet(["z80-unknown-coff-objcopy", "-O", "binary", "-j", ".b%d" % k, obj, part])
        data += read(part)
    return data


def check(family, prog, tool, src, ruvo_image, work):
    """Exits unless tool writes ruvo's bytes."""
    out = os.path.join(work, "check-" + tool.name)
    if tool.per_block:
        image = b""
        for k in range(len(prog.blocks)):
            bsrc = os.path.join(work, "block-%s.s" % tool.name)
            with open(bsrc, "w") as f:
                gen_bench8.dialect(family, tool.dialect).write(f, prog, k)
            run_quiet(tool.cmd(bsrc, out))
            image += read(out)
    else:
        run_quiet(tool.cmd(src, out))
        image = gas_image(out, len(prog.blocks), work) if tool.image is None else tool.image(out)
    if image != ruvo_image:
        at = next((i for i in range(min(len(image), len(ruvo_image))) if image[i] != ruvo_image[i]),
                  min(len(image), len(ruvo_image)))
        sys.exit("%s %s: bytes differ from ruvo's at offset %d (%d and %d bytes)"
                 % (family, tool.name, at, len(image), len(ruvo_image)))


def bench(family, lines, runs, build, work, seed):
    prog = gen_bench8.Program(family, lines, seed)
    ts = tools(family, build)
    srcs = {}
    for t in ts:
        path = os.path.join(work, "%s-%d.%s.s" % (family, lines, t.dialect))
        with open(path, "w") as f:
            gen_bench8.dialect(family, t.dialect).write(f, prog)
        srcs[t.name] = path
    ruvo_out = os.path.join(work, "check-ruvo")
    try:
        run_quiet(ts[0].cmd(srcs["ruvo"], ruvo_out))
    except Refused as e:
        sys.exit(str(e))
    ruvo_image = read(ruvo_out)
    for t in list(ts[1:]):
        try:
            check(family, prog, t, srcs[t.name], ruvo_image, work)
        except Refused as e:
            # A peer that cannot take the size (dasm stops at a 640 KiB image)
            # is left out of this size's figures.
            print("%s %d lines: %s left out: %s" % (family, lines, t.name, str(e).strip().splitlines()[-1]))
            ts.remove(t)
    figures = {t.name: [] for t in ts}
    for _ in range(runs):
        for t in ts:
            out = os.path.join(work, "out-" + t.name)
            # Standard error goes to a file: crasm writes its progress there.
            wall, _cpu, rss, user = run_measured(t.cmd(srcs[t.name], out), out,
                                                 os.path.join(work, "stderr-" + t.name))
            figures[t.name].append((wall, user, rss))
    med = {}
    for name, f in figures.items():
        med[name] = (statistics.median(x[0] for x in f), statistics.median(x[1] for x in f),
                     statistics.median(x[2] for x in f) / 1024)
    return med, len(ruvo_image), len(prog.blocks)


def table(family, lines, med, size, blocks):
    print("\n%s, %d lines, %d bytes in %d blocks" % (family, lines, size, blocks))
    print("| asm    | wall s | user s | RSS MiB | wall ratio | RSS ratio |")
    print("|--------|-------:|-------:|--------:|-----------:|----------:|")
    rw, ru, rr = med["ruvo"]
    for name, (w, u, r) in med.items():
        ratio = "" if name == "ruvo" else "%.2f" % (rw / w)
        rss = "" if name == "ruvo" else "%.2f" % (rr / r)
        print("| %-6s | %6.3f | %6.3f | %7.1f | %10s | %9s |" % (name, w, u, r, ratio, rss))
    peers = [v for k, v in med.items() if k != "ruvo"]
    if peers:
        fastest = min(p[0] for p in peers)
        smallest = min(p[2] for p in peers)
        print("ruvo/fastest peer wall %.2f, ruvo/smallest peer RSS %.2f" % (rw / fastest, rr / smallest))
    sys.stdout.flush()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(os.path.dirname(HERE), "build"))
    ap.add_argument("--families", default="6502,6800,z80")
    ap.add_argument("--lines", type=int, default=500000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--scaling", action="store_true", help="10k, 100k, 500k and 2M lines, 3 runs")
    ap.add_argument("--workdir", help="keep the sources here")
    a = ap.parse_args()
    work = a.workdir or tempfile.mkdtemp(prefix="ruvo-bench8-")
    os.makedirs(work, exist_ok=True)
    sizes = [10000, 100000, 500000, 2000000] if a.scaling else [a.lines]
    runs = 3 if a.scaling else a.runs
    try:
        for family in a.families.split(","):
            for lines in sizes:
                med, size, blocks = bench(family, lines, runs, os.path.abspath(a.build), work, a.seed)
                table(family, lines, med, size, blocks)
    finally:
        if not a.workdir:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
