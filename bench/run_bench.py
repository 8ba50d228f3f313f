#!/usr/bin/env python3
"""Benchmark: ruvo_x86_std -Felf against GNU as on generated sources.

For each mode (32- and 64-bit) the same source is assembled by both
assemblers, alternating, several times. Before any figure is printed the
.text bytes of both objects must be identical. Reported per assembler: median
wall time, median user time, peak RSS; then the ruvo/GNU ratios.

    bench/run_bench.py --ruvo build/ruvo_x86_std            # 1M lines, 32 and 64 bit
    bench/run_bench.py --ruvo build/ruvo_x86_std --scaling  # 10k .. 4M lines
    bench/run_bench.py --ruvo build/ruvo_x86_std --messages # 200k lines, 2,000 warnings
"""
import argparse
import os
import statistics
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


def text_bytes(obj, tmp):
    out = os.path.join(tmp, "text.bin")
    subprocess.run(["objcopy", "-O", "binary", "-j", ".text", obj, out], check=True)
    with open(out, "rb") as f:
        return f.read()


def generate(lines, bits, tmp):
    src = os.path.join(tmp, "bench%d_%d.s" % (bits, lines))
    if not os.path.exists(src):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_bench.py"), "-n", str(lines),
                        "-b", str(bits), "-o", src], check=True)
    return src


def commands(ruvo, bits, src, tmp):
    stem = os.path.splitext(os.path.basename(src))[0]
    robj = os.path.join(tmp, stem + "-ruvo.o")
    gobj = os.path.join(tmp, stem + "-gnu.o")
    rcmd = [ruvo, "-quiet", "-Felf", "-o", robj, src] + (["-m64"] if bits == 64 else [])
    gcmd = ["as", "--%d" % bits, "-o", gobj, src]
    return rcmd, robj, gcmd, gobj


def bench(ruvo, lines, bits, runs, tmp):
    src = generate(lines, bits, tmp)
    rcmd, robj, gcmd, gobj = commands(ruvo, bits, src, tmp)
    r, g = [], []
    for _ in range(runs):
        r.append(run_measured(rcmd, robj))
        g.append(run_measured(gcmd, gobj))
    if text_bytes(robj, tmp) != text_bytes(gobj, tmp):
        sys.exit("%d-bit, %d lines: .text differs between ruvo and GNU as; no figures" %
                 (bits, lines))
    med = lambda xs, i: statistics.median(x[i] for x in xs)
    return {"ruvo": (med(r, 0), med(r, 3), max(x[2] for x in r)),
            "gnu": (med(g, 0), med(g, 3), max(x[2] for x in g))}


SCALING_SIZES = (10000, 100000, 1000000, 4000000)


def scaling(a, tmp):
    """ruvo alone at each size. The sizes take turns, run after run, so that a
    change in the machine's load falls on all of them alike; GNU as runs once
    per size, for the .text check. Time per line is taken net of start-up
    (the same command on a one-line source), which would otherwise dominate
    the small sizes; the same holds for the CPU time (user + system). The
    added time per line is the CPU time from one size to the next over the
    lines between them."""
    print("%-5s %8s %8s %9s %9s %9s %9s %9s" % (
        "bits", "lines", "wall s", "us/line", "cpu us/l", "added/l", "RSS MiB", "B/line"))
    for bits in a.bits:
        tiny = os.path.join(tmp, "tiny%d.s" % bits)
        with open(tiny, "w") as f:
            f.write("\tnop\n")
        cmds = {1: commands(a.ruvo, bits, tiny, tmp)[:2]}
        for lines in SCALING_SIZES:
            src = generate(lines, bits, tmp)
            rcmd, robj, gcmd, gobj = commands(a.ruvo, bits, src, tmp)
            run_measured(rcmd, robj)
            run_measured(gcmd, gobj)
            if text_bytes(robj, tmp) != text_bytes(gobj, tmp):
                sys.exit("%d-bit, %d lines: .text differs between ruvo and GNU as; no figures" %
                         (bits, lines))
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
        print("%-5d %8s %8.3f" % (bits, "start-up", start_wall))
        prev = 1
        for n in SCALING_SIZES:
            rss = max(x[2] for x in runs[n])
            # The CPU time per line added since the size before: what a line
            # costs once the costs of the first lines are paid.
            added = (med(n, 1) - med(prev, 1)) / (n - prev) * 1e6
            print("%-5d %8d %8.3f %9.3f %9.3f %9.3f %9.1f %9.1f" % (
                bits, n, med(n, 0), (med(n, 0) - start_wall) / n * 1e6,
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
            with open(generate(n, bits, tmp)) as f:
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
            if text_bytes(robj, tmp) != text_bytes(gobj, tmp):
                sys.exit("%d-bit %s: .text differs between ruvo and GNU as; no figures" %
                         (bits, kind))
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

    print("%-6s %-6s %10s %10s %10s" % ("bits", "asm", "wall s", "user s", "RSS MiB"))
    for bits in a.bits:
        res = bench(a.ruvo, a.lines, bits, a.runs, tmp)
        for name in ("ruvo", "gnu"):
            w, u, m = res[name]
            print("%-6d %-6s %10.3f %10.3f %10.1f" % (bits, name, w, u, m / 1024))
        rw, ru, rm = res["ruvo"]
        gw, gu, gm = res["gnu"]
        print("%-6d %-6s %10.2f %10.2f %10.2f" % (bits, "ratio", rw / gw, ru / gu, rm / gm))


if __name__ == "__main__":
    main()
