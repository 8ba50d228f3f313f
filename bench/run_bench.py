#!/usr/bin/env python3
"""Benchmark: ruvo_x86_std -Felf against GNU as on two kinds of source.

The sources: `gen`, written by gen_bench.py, and `cc`, real compiler output
of the C files in csrc/ repeated to size by gen_ccode.py. For each source and
mode (32- and 64-bit) the same file is assembled by both assemblers,
alternating, several times. Before any figure is printed both objects are
linked (ld, undefined symbols as 0) and every allocated section compared:
for `gen` the bytes must be the same; for `cc` the jumps may differ in size
(GNU as and ruvo relax some jumps next to alignments and at the edge of the
short range differently), so the instructions, their targets and the data
are compared instead, and what differs is counted. Reported per assembler:
median wall time, median user time, peak RSS; then the ruvo/GNU ratios; and
per source the fraction of distinct instruction texts.

    bench/run_bench.py --ruvo build/ruvo_x86_std            # 1M lines, both sources, 32 and 64 bit
    bench/run_bench.py --ruvo build/ruvo_x86_std --scaling  # 10k .. 4M lines
    bench/run_bench.py --ruvo build/ruvo_x86_std --messages # 200k lines, 2,000 warnings
"""
import argparse
import os
import re
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


# A child forked from this script starts with the script's own pages, and a
# peak RSS survives exec: measured directly, a small run would show this
# script's size. GNU time is a small process between the two.
GNU_TIME = "/usr/bin/time" if os.path.exists("/usr/bin/time") else None


def run_measured(cmd, out=None, errfile=None):
    """Runs cmd; returns (wall seconds, CPU seconds (user + system), peak RSS in KiB,
    user seconds). out, the file the command writes, is removed first: cutting
    the previous, perhaps much larger, output down would be timed as the
    command's own work. errfile, when given, takes the command's standard
    error: many messages would fill a pipe that is read only at the end."""
    if out and os.path.exists(out):
        os.unlink(out)
    report = None
    if GNU_TIME:
        fd, report = tempfile.mkstemp(prefix="ruvo-bench-time-")
        os.close(fd)
        cmd = [GNU_TIME, "-f", "%M", "-o", report] + cmd
    errf = open(errfile, "wb") if errfile else None
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=errf or subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if errf:
        errf.close()
        with open(errfile, "rb") as f:
            err = f.read().decode(errors="replace")
    else:
        err = proc.stderr.read().decode(errors="replace")
        proc.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit("command failed (%d): %s\n%s" % (code, " ".join(cmd), err[-2000:]))
    if report:
        # GNU time prints its times in hundredths; the kernel's figures for
        # it and its child are finer, and it adds little of its own.
        with open(report) as f:
            rss = f.read().split()[-1]
        os.unlink(report)
        return wall, usage.ru_utime + usage.ru_stime, int(rss), usage.ru_utime
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, usage.ru_utime


ELF_SECTION = {32: ("<IIIIIIIIII", 0x20, 0x2e), 64: ("<IIQQQQIIQQ", 0x28, 0x3a)}


def alloc_sections(path):
    """{name: (address, bytes or None for NOBITS, size)} of the allocated
    sections of a linked ELF file."""
    with open(path, "rb") as f:
        data = f.read()
    fmt, shoff_at, shnum_at = ELF_SECTION[64 if data[4] == 2 else 32]
    shoff, = struct.unpack_from("<Q" if data[4] == 2 else "<I", data, shoff_at)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, shnum_at)
    heads = [struct.unpack_from(fmt, data, shoff + i * shentsize) for i in range(shnum)]
    names = heads[shstrndx][4]
    out = {}
    for name, typ, flags, addr, off, size, _, _, _, _ in heads:
        if not flags & 2:  # SHF_ALLOC
            continue
        name = data[names + name:data.index(b"\0", names + name)].decode()
        out[name] = (addr, None if typ == 8 else data[off:off + size], size)
    return out


def link(obj, bits, out):
    """Links obj alone: undefined symbols become 0, input sections are taken
    in the order of their names, and the data sections start at fixed
    addresses, so that a different code size moves no data."""
    if os.path.exists(out):
        os.unlink(out)
    subprocess.run(["ld", "-m", "elf_i386" if bits == 32 else "elf_x86_64", "-o", out, "-e", "0",
                    "--unresolved-symbols=ignore-all", "--sort-section=name", "-Ttext=0x1000000",
                    "--section-start=.rodata=0x40000000", "-Tdata=0x50000000",
                    "-Tbss=0x60000000", obj], check=True, stdout=subprocess.DEVNULL)


INSN = re.compile(r"^\s*([0-9a-f]+):\t(.*)$")
NUMBER = re.compile(r"\b(?:0x)?[0-9a-f]+\b")
TEST_REGS = re.compile(r"^(test[bwlq]?) (%\w+),(%\w+)$")
# objdump shows where a %rip-relative operand points, after a '#'.
RIP_DISP = re.compile(r"-?0x[0-9a-f]+\(%rip\)(.*)#")


def instructions(path, padding, end):
    """[(address, text, size)] of the linked .text (ending at end), by
    objdump, without the instructions that are alignment padding: their
    count follows the sizes of the jumps before them."""
    proc = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-j", ".text", path],
                          check=True, stdout=subprocess.PIPE, text=True)
    out = []
    last = None
    for line in proc.stdout.splitlines():
        m = INSN.match(line)
        if not m:
            continue
        addr = int(m.group(1), 16)
        if last:
            out.append((last[0], last[1], addr - last[0]))
        # A branch target is printed as an address and then <symbol+offset>.
        text = re.sub(r"\s*<[^>]*>", "", m.group(2)).strip()
        last = (addr, text) if text != padding else None
    if last:
        out.append((last[0], last[1], end - last[0]))
    return out


def equivalent_code(rx, gx, rsec, gsec, bits, padding):
    """Compares code whose jumps may differ in size: the instructions must be
    the same, and every address in the code (a branch target, a code
    address as an immediate) and every word of data that differs must point
    at the same instruction in both. A test of two registers may name them
    in either order (GNU as and ruvo put the other one in the ModRM reg
    field). padding is the instruction the source pads code with; its
    count is not compared. Returns (None or the first difference, notes)."""
    ri = instructions(rx, padding, rsec[".text"][0] + rsec[".text"][2])
    gi = instructions(gx, padding, gsec[".text"][0] + gsec[".text"][2])
    if len(ri) != len(gi):
        return "%d instructions against %d" % (len(ri), len(gi)), ""
    maps = []
    for insns, sec in ((ri, rsec), (gi, gsec)):
        lo = sec[".text"][0]
        maps.append(({a: i for i, (a, _, _) in enumerate(insns)}, lo, lo + sec[".text"][2]))

    def normal(text, k):
        index, lo, hi = maps[k]

        def number(m):
            v = int(m.group(0), 16)
            return "@%d" % index[v] if lo <= v < hi and v in index else m.group(0)
        text = NUMBER.sub(number, RIP_DISP.sub(r"(%rip)\1#", re.sub(r"\s+", " ", text)))
        t = TEST_REGS.match(text)
        return "%s %s" % (t.group(1), ",".join(sorted(t.groups()[1:]))) if t else text

    resized = swapped = 0
    for n, ((_, rt, rn), (_, gt, gn)) in enumerate(zip(ri, gi)):
        a, b = normal(rt, 0), normal(gt, 1)
        if a != b:
            return "instruction %d: %s against %s" % (n, rt, gt), ""
        swapped += rt != gt and a.startswith("test")
        resized += rn != gn
    width = bits // 8
    moved = 0
    for name in sorted(set(rsec) | set(gsec)):
        if name == ".text":
            continue
        if name not in rsec or name not in gsec:
            return "section %s only in %s" % (name, "ruvo" if name in rsec else "GNU as"), ""
        (_, rd, rs), (_, gd, gs) = rsec[name], gsec[name]
        if rs != gs:
            return "section %s: %d bytes against %d" % (name, rs, gs), ""
        if rd == gd:
            continue
        for at in range(0, rs - width + 1, width):
            rw, gw = rd[at:at + width], gd[at:at + width]
            if rw == gw:
                continue
            rv, gv = int.from_bytes(rw, "little"), int.from_bytes(gw, "little")
            if maps[0][0].get(rv, -1) != maps[1][0].get(gv, -2):
                return "section %s, offset 0x%x: data differs" % (name, at), ""
            moved += 1
        if rs % width and rd[rs - rs % width:] != gd[gs - gs % width:]:
            return "section %s: last bytes differ" % name, ""
    return None, ("%d instructions of another size, %d tests with the registers the other way, "
                  "%d code addresses in data" % (resized, swapped, moved))


def check_objects(robj, gobj, bits, tmp, padding=None):
    """Links both objects and compares every allocated section. Without
    padding, the bytes must be the same; with it, the code may differ in the
    size of its jumps (see equivalent_code). Returns (the first difference or
    None, a note on what differs)."""
    rx, gx = os.path.join(tmp, "ruvo.x"), os.path.join(tmp, "gnu.x")
    link(robj, bits, rx)
    link(gobj, bits, gx)
    rsec, gsec = alloc_sections(rx), alloc_sections(gx)
    same = set(rsec) == set(gsec) and all(rsec[n][1:] == gsec[n][1:] for n in rsec)
    note = "identical"
    if not same:
        if not padding:
            bad = [n for n in sorted(set(rsec) | set(gsec)) if rsec.get(n, (0,))[1:] != gsec.get(n, (0,))[1:]]
            return "sections differ: %s" % ", ".join(bad), None
        fault, note = equivalent_code(rx, gx, rsec, gsec, bits, padding)
        if fault:
            return fault, None
    os.unlink(rx)
    os.unlink(gx)
    return None, note


# The two sources: a generator script each, and what the code pads its
# alignments with (None: the objects must be byte for byte the same).
SOURCES = {
    "gen": ("gen_bench.py", None),
    "cc": ("gen_ccode.py", "cld"),
}


def generate(source, lines, bits, tmp):
    src = os.path.join(tmp, "%s%d_%d.s" % (source, bits, lines))
    if not os.path.exists(src):
        cmd = [sys.executable, os.path.join(HERE, SOURCES[source][0]), "-n", str(lines), "-b", str(bits),
               "-o", src + ".part"]
        if source == "cc":
            cmd += ["--cache", os.path.join(tmp, "ccode-asm")]
        subprocess.run(cmd, check=True)
        os.rename(src + ".part", src)
    return src


LABEL_LINE = re.compile(r"^\s*[\w.$]+:\s*$")


def distinct_fraction(src):
    """Distinct instruction texts over instruction lines (not labels, not
    directives), blanks made one."""
    seen = set()
    total = 0
    with open(src) as f:
        for line in f:
            s = line.strip()
            if not s or s[0] in ".#" or LABEL_LINE.match(s):
                continue
            total += 1
            seen.add(" ".join(s.split()))
    return len(seen) / total if total else 0.0


def commands(ruvo, bits, src, tmp):
    stem = os.path.splitext(os.path.basename(src))[0]
    robj = os.path.join(tmp, stem + "-ruvo.o")
    gobj = os.path.join(tmp, stem + "-gnu.o")
    rcmd = [ruvo, "-quiet", "-Felf", "-o", robj, src] + (["-m64"] if bits == 64 else [])
    gcmd = ["as", "--%d" % bits, "-o", gobj, src]
    return rcmd, robj, gcmd, gobj


def check(source, bits, lines, robj, gobj, tmp):
    fault, note = check_objects(robj, gobj, bits, tmp, SOURCES[source][1])
    if fault:
        sys.exit("%s source, %d-bit, %d lines: ruvo and GNU as differ (%s); no figures" %
                 (source, bits, lines, fault))
    return note


def bench(ruvo, source, lines, bits, runs, tmp):
    src = generate(source, lines, bits, tmp)
    rcmd, robj, gcmd, gobj = commands(ruvo, bits, src, tmp)
    r, g = [], []
    for _ in range(runs):
        r.append(run_measured(rcmd, robj))
        g.append(run_measured(gcmd, gobj))
    note = check(source, bits, lines, robj, gobj, tmp)
    med = lambda xs, i: statistics.median(x[i] for x in xs)
    return {"ruvo": (med(r, 0), med(r, 3), max(x[2] for x in r)),
            "gnu": (med(g, 0), med(g, 3), max(x[2] for x in g)),
            "note": note, "distinct": distinct_fraction(src)}


SCALING_SIZES = (10000, 100000, 1000000, 4000000)


def scaling(a, tmp):
    """ruvo alone at each size. The sizes take turns, run after run, so that a
    change in the machine's load falls on all of them alike; GNU as runs once
    per size, for the object check. Time per line is taken net of start-up
    (the same command on a one-line source), which would otherwise dominate
    the small sizes; the same holds for the CPU time (user + system). The
    added time per line is the CPU time from one size to the next over the
    lines between them."""
    print("%-4s %-5s %8s %8s %9s %9s %9s %9s %9s" % (
        "src", "bits", "lines", "wall s", "us/line", "cpu us/l", "added/l", "RSS MiB", "B/line"))
    for source in a.sources:
        for bits in a.bits:
            tiny = os.path.join(tmp, "tiny%d.s" % bits)
            with open(tiny, "w") as f:
                f.write("\tnop\n")
            cmds = {1: commands(a.ruvo, bits, tiny, tmp)[:2]}
            for lines in SCALING_SIZES:
                src = generate(source, lines, bits, tmp)
                rcmd, robj, gcmd, gobj = commands(a.ruvo, bits, src, tmp)
                run_measured(rcmd, robj)
                run_measured(gcmd, gobj)
                check(source, bits, lines, robj, gobj, tmp)
                os.unlink(gobj)
                cmds[lines] = (rcmd, robj)
            # Short runs vary by a millisecond or so, which is much of their time
            # (and start-up is taken off each of them): they are taken more often.
            repeat = lambda n: 15 if n <= 10000 else 3 if n <= 100000 else 1
            runs = {n: [] for n in cmds}
            for _ in range(a.runs):
                for n, (cmd, out) in cmds.items():
                    for _ in range(repeat(n)):
                        runs[n].append(run_measured(cmd, out))
            for _, out in cmds.values():
                if os.path.exists(out):
                    os.unlink(out)
            med = lambda n, i: statistics.median(x[i] for x in runs[n])
            start_wall, start_cpu = med(1, 0), med(1, 1)
            print("%-4s %-5d %8s %8.3f" % (source, bits, "start-up", start_wall))
            prev = 1
            for n in SCALING_SIZES:
                rss = max(x[2] for x in runs[n])
                # The CPU time per line added since the size before: what a line
                # costs once the costs of the first lines are paid.
                added = (med(n, 1) - med(prev, 1)) / (n - prev) * 1e6
                print("%-4s %-5d %8d %8.3f %9.3f %9.3f %9.3f %9.1f %9.1f" % (
                    source, bits, n, med(n, 0), (med(n, 0) - start_wall) / n * 1e6,
                    (med(n, 1) - start_cpu) / n * 1e6, added, rss / 1024, rss * 1024 / n))
                prev = n


MESSAGE_LINES = 200000
MESSAGE_COUNT = 2000


def messages(a, tmp):
    """The cost of messages: a 200,000-line source with a warning on 2,000
    lines spread over it (".fail 600", which both assemblers warn about and
    which makes no bytes), and the same source with a comment on those lines.
    Both assemblers run both, taking turns; the messages go to a file."""
    print("%-5s %-6s %-9s %10s %10s %10s" % ("bits", "asm", "source", "wall s", "user s",
                                           "RSS MiB"))
    err = os.path.join(tmp, "messages.err")
    for bits in a.bits:
        # The generator counts statements, not lines: its count is scaled
        # until the source is no longer than wanted, and nops fill it up.
        want = MESSAGE_LINES - MESSAGE_COUNT
        n = want
        while True:
            with open(generate("gen", n, bits, tmp)) as f:
                lines = f.read().splitlines()
            if len(lines) <= want:
                break
            n = n * want // len(lines) - 1
        lines += ["\tnop"] * (want - len(lines))
        srcs = {}
        for kind, extra in (("warnings", "\t.fail 600"), ("quiet", "\t# no message")):
            out, depth = [], 0
            step = len(lines) // MESSAGE_COUNT
            added = 0
            for n, line in enumerate(lines):
                out.append(line)
                word = line.split()[0] if line.split() else ""
                # Not inside a macro or repeat body: each line once.
                if word in (".macro", ".rept", ".irp", ".irpc"):
                    depth += 1
                elif word in (".endm", ".endr"):
                    depth -= 1
                if depth == 0 and n % step == step - 1 and added < MESSAGE_COUNT:
                    out.append(extra)
                    added += 1
            while added < MESSAGE_COUNT:
                out.append(extra)
                added += 1
            srcs[kind] = os.path.join(tmp, "messages%d_%s.s" % (bits, kind))
            with open(srcs[kind], "w") as f:
                f.write("\n".join(out) + "\n")
        runs = {}
        objs = {}
        for kind, src in srcs.items():
            rcmd, robj, gcmd, gobj = commands(a.ruvo, bits, src, tmp)
            runs[("ruvo", kind)] = (rcmd, robj)
            runs[("gnu", kind)] = (gcmd, gobj)
            objs[kind] = (robj, gobj)
        times = {k: [] for k in runs}
        for _ in range(a.runs):
            for k, (cmd, out) in runs.items():
                times[k].append(run_measured(cmd, out, err))
                if k[1] == "warnings":
                    with open(err, "rb") as f:
                        shown = f.read().count(b"arning")
                    if shown < MESSAGE_COUNT:
                        sys.exit("%s showed %d warnings, not %d" % (k[0], shown, MESSAGE_COUNT))
        for kind, (robj, gobj) in objs.items():
            check("gen", bits, MESSAGE_LINES, robj, gobj, tmp)
        med = lambda k, i: statistics.median(x[i] for x in times[k])
        for k in runs:
            print("%-5d %-6s %-9s %10.3f %10.3f %10.1f" % (
                bits, k[0], k[1], med(k, 0), med(k, 3), max(x[2] for x in times[k]) / 1024))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--ruvo", default=os.path.join(HERE, "..", "build", "ruvo_x86_std"))
    ap.add_argument("--lines", type=int, default=1000000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--bits", type=int, nargs="*", default=[32, 64])
    ap.add_argument("--sources", nargs="*", choices=sorted(SOURCES), default=["gen", "cc"],
                    help="gen: the generated source; cc: the compiler output")
    ap.add_argument("--scaling", action="store_true",
                    help="ruvo alone at 10k, 100k, 1M and 4M lines, taking turns: time and memory "
                         "per line")
    ap.add_argument("--messages", action="store_true",
                    help="200,000 lines with and without 2,000 warnings, ruvo and GNU as")
    ap.add_argument("--workdir", help="keep generated sources here (default: a temporary dir)")
    a = ap.parse_args()
    tmp = a.workdir or tempfile.mkdtemp(prefix="ruvo-bench-")
    os.makedirs(tmp, exist_ok=True)

    if a.scaling:
        scaling(a, tmp)
        return
    if a.messages:
        messages(a, tmp)
        return

    print("%-4s %-5s %-6s %10s %10s %10s" % ("src", "bits", "asm", "wall s", "user s", "RSS MiB"))
    notes = []
    for source in a.sources:
        for bits in a.bits:
            res = bench(a.ruvo, source, a.lines, bits, a.runs, tmp)
            for name in ("ruvo", "gnu"):
                w, u, m = res[name]
                print("%-4s %-5d %-6s %10.3f %10.3f %10.1f" % (source, bits, name, w, u, m / 1024))
            rw, ru, rm = res["ruvo"]
            gw, gu, gm = res["gnu"]
            print("%-4s %-5d %-6s %10.2f %10.2f %10.2f" % (source, bits, "ratio", rw / gw, ru / gu, rm / gm))
            notes.append("%s %d-bit: distinct instruction texts %.3f; objects: %s" %
                         (source, bits, res["distinct"], res["note"]))
    for n in notes:
        print(n)


if __name__ == "__main__":
    main()
