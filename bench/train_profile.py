#!/usr/bin/env python3
"""Runs the instrumented assemblers of the build's training stage.

The optimised build compiles the assemblers with the profile these runs
leave behind (GCC's -fprofile-use): the compiler then lays out and inlines
the per-statement paths as real programs take them. The sources are the
benchmark generators' programs, but from a seed and of a size the benchmark
does not use, so that the benchmark figures are not taken on the training
input; no compiler output is trained on.

    train_profile.py --programs DIR --profile DIR --work DIR

Every run must succeed: an assembler that fails on its training input fails
the build.
"""
import argparse
import glob
import os
import subprocess
import sys

# The build runs this from the source tree, which it leaves as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_bench  # noqa: E402
import gen_bench8  # noqa: E402

SEED = 2
LINES = 40000

# (program, options, source): the output formats and the listing and line
# tables that users ask for, on each processor's whole instruction mix.
RUNS = [
    ("ruvo_x86_std", ["-Felf"], "x86-32.s"),
    ("ruvo_x86_std", ["-m64", "-Felf"], "x86-64.s"),
    ("ruvo_x86_std", ["-Felf", "-L", "{work}/x86-32.lst"], "x86-32.s"),
    ("ruvo_x86_std", ["-m64", "-Felf", "-dwarf"], "x86-64.s"),
    ("ruvo_6502_oldstyle", ["-Fbin"], "6502.s"),
    ("ruvo_6502_oldstyle", ["-Fsrec", "-L", "{work}/6502.lst"], "6502.s"),
    ("ruvo_6800_oldstyle", ["-m6801", "-Fbin"], "6800.s"),
    ("ruvo_6800_oldstyle", ["-m6801", "-Fsrec", "-L", "{work}/6800.lst"], "6800.s"),
    ("ruvo_z80_oldstyle", ["-Fbin"], "z80.s"),
    ("ruvo_z80_oldstyle", ["-Fruof", "-L", "{work}/z80.lst"], "z80.s"),
]


def write_sources(work):
    for bits in (32, 64):
        with open(os.path.join(work, "x86-%d.s" % bits), "w") as out:
            gen_bench.gen(out, LINES, bits, SEED)
    for family in ("6502", "6800", "z80"):
        prog = gen_bench8.Program(family, LINES, SEED)
        with open(os.path.join(work, family + ".s"), "w") as out:
            gen_bench8.dialect(family, "ruvo").write(out, prog, None)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--programs", required=True, help="directory of the instrumented programs")
    ap.add_argument("--profile", required=True, help="directory the profile is written to")
    ap.add_argument("--work", required=True, help="directory for the sources and outputs")
    a = ap.parse_args()
    os.makedirs(a.profile, exist_ok=True)
    os.makedirs(a.work, exist_ok=True)
    # Counts of an earlier training would be added to, or refused by, a
    # program whose code has changed since.
    for old in glob.glob(os.path.join(a.profile, "*.gcda")):
        os.remove(old)
    write_sources(a.work)
    for program, options, source in RUNS:
        opts = [o.format(work=a.work) for o in options]
        cmd = [os.path.join(a.programs, program), "-quiet"] + opts + [
            "-o", os.path.join(a.work, "out"), os.path.join(a.work, source)]
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if r.returncode != 0:
            sys.stderr.write("training run failed (exit %d): %s\n%s" % (
                r.returncode, " ".join(cmd), r.stdout[-2000:]))
            return 1
    # Only the sources are kept (each training writes them again).
    for made in glob.glob(os.path.join(a.work, "*.lst")) + [os.path.join(a.work, "out")]:
        if os.path.exists(made):
            os.remove(made)
    return 0


if __name__ == "__main__":
    sys.exit(main())
