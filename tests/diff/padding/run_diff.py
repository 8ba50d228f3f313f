#!/usr/bin/env python3
"""Differential test of code padding against GNU as.

Alignment without a fill in a code section is padded with no-operation
instructions. For every processor with the long nop (0f 1f) the padding must
be GNU as's, byte for byte, for every length from 1 to 255 and a few longer
ones, in each code mode; ruvo_x86_std's -Fbin image and its -Felf .text are
both compared. Processors without the long nop (and the default selection,
which runs on any 32-bit processor) pad with single 90 bytes, where GNU as
would use lea forms.
"""
import argparse
import os
import subprocess
import sys
import tempfile

SKIPPED = 77  # CTest's SKIP_RETURN_CODE
# ruvo -m option, GNU as options, code modes.
LONG_NOP_CPUS = [
    ("-mpentiumpro", ["--32", "-march=pentiumpro"], ("16", "32")),
    ("-mpentium4", ["--32", "-march=pentium4"], ("16", "32")),
    ("-mathlon", ["--32", "-march=athlon"], ("16", "32")),
    ("-msledgehammer", ["--32", "-march=k8"], ("16", "32")),
    ("-m64", ["--64"], ("16", "32", "64")),
]
SINGLE_NOP_CPUS = [None, "-m8086", "-mi186", "-mi286", "-mi386", "-mi486", "-mi586",
                   "-mpentium", "-mi686", "-mk6"]
CLC = 0xF8
# (padding, alignment): each case puts clc bytes up to that padding before
# the alignment.
CASES = [(n, 256) for n in range(1, 256)] + [(n, 1 << 17) for n in (300, 1000, 70000)]
# The spelling of the alignment does not matter: .p2align 5 and .balign 64.
TAIL_CASES = [(29, ".p2align 5", 32), (31, ".balign 64", 64)]


def layout():
    """[(clc bytes, padding, directive)] of the source, in order."""
    items, pos = [], 0
    for n, align in CASES:
        count = -(pos + n) % align
        items.append((count, n, ".balign %d" % align))
        pos += count + n
    for n, directive, align in TAIL_CASES:
        count = -(pos + n) % align
        items.append((count, n, directive))
        pos += count + n
    return items


def source(mode):
    lines = [".text", ".code%s" % mode]
    for count, _, directive in layout():
        if count:
            lines.append(".space %d, 0x%x" % (count, CLC))
        lines.append(directive)
    return "\n".join(lines) + "\n"


def single_nop_image():
    image = bytearray()
    for count, n, _ in layout():
        image += bytes([CLC]) * count + b"\x90" * n
    return bytes(image)


def run(cmd):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if p.returncode:
        raise RuntimeError("%s: %s" % (" ".join(cmd), p.stderr.decode(errors="replace")))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def ruvo_images(args, tmp, option, src):
    opts = [option] if option else []
    run([args.ruvo, "-quiet", "-Fbin"] + opts + ["-o", tmp + "/r.bin", src])
    run([args.ruvo, "-quiet", "-Felf"] + opts + ["-o", tmp + "/r.o", src])
    run([args.objcopy, "-O", "binary", "-j", ".text", tmp + "/r.o", tmp + "/r.text"])
    return read(tmp + "/r.bin"), read(tmp + "/r.text")


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def compare(name, expected, got, failures):
    if expected != got:
        at = first_difference(expected, got)
        failures.append("%s: differs at offset 0x%x: expected %s, got %s" % (
            name, at, expected[at:at + 16].hex(" "), got[at:at + 16].hex(" ")))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ruvo", required=True)
    ap.add_argument("--as", dest="gnu_as", required=True)
    ap.add_argument("--objcopy", required=True)
    args = ap.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for mode in ("16", "32", "64"):
            src = os.path.join(tmp, "code%s.s" % mode)
            with open(src, "w") as f:
                f.write(source(mode))
        try:
            run([args.gnu_as, "--32", "-o", tmp + "/probe.o", tmp + "/code32.s"])
        except (RuntimeError, OSError):
            print("GNU as for x86 not usable: skipped")
            return SKIPPED
        for option, gnu_opts, modes in LONG_NOP_CPUS:
            for mode in modes:
                src = os.path.join(tmp, "code%s.s" % mode)
                run([args.gnu_as] + gnu_opts + ["-o", tmp + "/g.o", src])
                run([args.objcopy, "-O", "binary", "-j", ".text", tmp + "/g.o", tmp + "/g.text"])
                gnu = read(tmp + "/g.text")
                image, text = ruvo_images(args, tmp, option, src)
                name = "%s .code%s" % (option, mode)
                compare(name + " -Fbin", gnu, image, failures)
                compare(name + " -Felf", gnu, text, failures)
        expected = single_nop_image()
        for option in SINGLE_NOP_CPUS:
            for mode in ("16", "32"):
                src = os.path.join(tmp, "code%s.s" % mode)
                image, text = ruvo_images(args, tmp, option, src)
                name = "%s .code%s" % (option or "(no -m)", mode)
                compare(name + " -Fbin", expected, image, failures)
                compare(name + " -Felf", expected, text, failures)
    for f in failures:
        print(f)
    print("%d configurations differ" % len(failures) if failures else "code padding: all equal")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
