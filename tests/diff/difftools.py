"""Helpers the differential tests share: reading their tables and running
the assemblers they compare."""
import subprocess
import sys


def table_lines(path):
    """(line number, text) of each line of a table that is neither blank nor
    a comment, in file order."""
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            yield number, line


def table_fields(path, count, shape):
    """(line number, tab-separated fields) of each line of a table whose
    lines must have count fields; any other line ends the run, naming the
    expected shape."""
    for number, line in table_lines(path):
        parts = line.split("\t")
        if len(parts) != count:
            sys.exit("%s:%d: expected %s" % (path, number, shape))
        yield number, parts


def run(cmd, cwd=None, timeout=None, text=True):
    """(exit status, output, error output) of a tool."""
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=text, cwd=cwd,
                       timeout=timeout)
    return p.returncode, p.stdout, p.stderr
