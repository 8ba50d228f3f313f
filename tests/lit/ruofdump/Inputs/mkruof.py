#!/usr/bin/env python3
"""Writes RUOF objects from a line-by-line description.

    mkruof.py DESC OUT   writes one object
    mkruof.py DIR        writes DIR/x.o for every DIR/x.desc

Description lines (fields are key=value, shell-quoted; '#' starts a comment):
    header  magic=RUOF endian=2 bpb=8 n=4 cpu=x86 sections=auto symbols=auto pack=auto
    symbol  name= type=1 flags=0 sec=0 value=0 size=0
    section name= attrs= flags=0 align=1 total=auto relocs=auto filesize=auto data=HEX
    reloc   type=1 off=0 bitoff=0 size=32 mask=-1 addend=0 sym=1
    special type=18 size=auto data=HEX
    raw     HEX...          bytes as they stand
    include FILE            the lines of FILE (beside this one) in place
    truncate N              keep the first N bytes (N < 0: drop -N from the end)
Numbers are packed with pack bytes (by default the header's n, at most 8, or
4 when n is raw): the long form 0x80+pack, then pack bytes least significant
first, for anything above 127 as an unsigned of that width;
"raw:HEX" writes a number's bytes verbatim. Lines are written in order; the
auto counts count the symbol/section lines, or the reloc/special lines up to
the next section.
"""
import os
import shlex
import sys

DEFAULTS = {
    "header": dict(magic="RUOF", endian="2", bpb="8", n="4", cpu="x86", sections="auto", symbols="auto",
                   pack="auto"),
    "symbol": dict(name="", type="1", flags="0", sec="0", value="0", size="0"),
    "section": dict(name="", attrs="", flags="0", align="1", total="auto", relocs="auto", filesize="auto", data=""),
    "reloc": dict(type="1", off="0", bitoff="0", size="32", mask="-1", addend="0", sym="1"),
    "special": dict(type="18", size="auto", data=""),
}


def hexbytes(text):
    return bytes.fromhex(text.replace(".", "").replace(":", ""))


def packed(text, n):
    if text.startswith("raw:"):
        return hexbytes(text[4:])
    value = int(text, 0) & ((1 << (8 * n)) - 1)
    if value <= 0x7F:
        return bytes([value])
    return bytes([0x80 + n]) + value.to_bytes(n, "little")


def cstring(text):
    return text.encode("latin-1") + b"\0"


def parse(path):
    items = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            words = shlex.split(line, comments=True)
            if not words:
                continue
            kind, rest = words[0], words[1:]
            if kind == "include":
                items += parse(os.path.join(os.path.dirname(path), rest[0]))
                continue
            if kind in ("raw", "truncate"):
                items.append((kind, rest))
                continue
            if kind not in DEFAULTS:
                sys.exit(f"{path}: unknown line kind {kind!r}")
            fields = dict(DEFAULTS[kind])
            for word in rest:
                key, _, value = word.partition("=")
                if key not in fields:
                    sys.exit(f"{path}: {kind} has no field {key!r}")
                fields[key] = value
            items.append((kind, fields))
    return items


def build(items):
    n = 4
    for kind, fields in items:
        if kind == "header":
            if fields["pack"] != "auto":
                n = int(fields["pack"], 0)
            elif not fields["n"].startswith("raw:"):
                n = min(int(fields["n"], 0), 8)
    symbol_count = sum(1 for kind, _ in items if kind == "symbol")
    section_count = sum(1 for kind, _ in items if kind == "section")

    out = bytearray()
    for i, (kind, f) in enumerate(items):
        if kind == "header":
            out += f["magic"].encode("latin-1")
            out.append(int(f["endian"], 0) & 0xFF)
            out += packed(f["bpb"], n)
            out += packed(f["n"], n)
            out += cstring(f["cpu"])
            out += packed(str(section_count) if f["sections"] == "auto" else f["sections"], n)
            out += packed(str(symbol_count) if f["symbols"] == "auto" else f["symbols"], n)
        elif kind == "symbol":
            out += cstring(f["name"])
            for key in ("type", "flags", "sec", "value", "size"):
                out += packed(f[key], n)
        elif kind == "section":
            data = hexbytes(f["data"])
            relocs = 0
            for later, _ in items[i + 1:]:
                if later == "section":
                    break
                relocs += later in ("reloc", "special")
            out += cstring(f["name"]) + cstring(f["attrs"])
            out += packed(f["flags"], n) + packed(f["align"], n)
            out += packed(str(len(data)) if f["total"] == "auto" else f["total"], n)
            out += packed(str(relocs) if f["relocs"] == "auto" else f["relocs"], n)
            out += packed(str(len(data)) if f["filesize"] == "auto" else f["filesize"], n)
            out += data
        elif kind == "reloc":
            for key in ("type", "off", "bitoff", "size", "mask", "addend", "sym"):
                out += packed(f[key], n)
        elif kind == "special":
            data = hexbytes(f["data"])
            out += packed(f["type"], n)
            out += packed(str(len(data)) if f["size"] == "auto" else f["size"], n)
            out += data
        elif kind == "raw":
            out += hexbytes("".join(f))
        elif kind == "truncate":
            keep = int(f[0], 0)
            del out[keep if keep >= 0 else len(out) + keep:]
    return bytes(out)


def convert(desc, obj):
    with open(obj, "wb") as f:
        f.write(build(parse(desc)))


def main(argv):
    if len(argv) == 3:
        convert(argv[1], argv[2])
    elif len(argv) == 2 and os.path.isdir(argv[1]):
        for name in sorted(os.listdir(argv[1])):
            if name.endswith(".desc"):
                base = os.path.join(argv[1], name[:-5])
                convert(base + ".desc", base + ".o")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
