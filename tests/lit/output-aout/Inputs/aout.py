#!/usr/bin/env python3
"""Prints an a.out object's header, segments, relocation records, symbols and
string table one item per line, and checks that the parts fill the file."""
import struct
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    if len(data) < 32:
        sys.exit("short header: %d bytes" % len(data))
    word0 = struct.unpack(">I", data[0:4])[0]
    a_text, a_data, a_bss, a_syms, a_entry, a_trsize, a_drsize = struct.unpack("<7I", data[4:32])
    print("magic 0x%08x omagic 0x%x mid %d flags 0x%02x" %
          (word0, word0 & 0xffff, (word0 >> 16) & 0x3ff, word0 >> 26))
    print("text %d data %d bss %d syms %d entry %d trsize %d drsize %d" %
          (a_text, a_data, a_bss, a_syms, a_entry, a_trsize, a_drsize))
    pos = 32
    for name, size in (("text", a_text), ("data", a_data)):
        print("%s:%s" % (name, "".join(" %02x" % b for b in data[pos:pos + size])))
        pos += size
    for name, size in (("trel", a_trsize), ("drel", a_drsize)):
        if size % 8:
            sys.exit("%s size %d is no multiple of 8" % (name, size))
        for k in range(size // 8):
            address, info = struct.unpack("<II", data[pos:pos + 8])
            print("%s %d: address 0x%x symbolnum %d pcrel %d length %d extern %d baserel %d" %
                  (name, k, address, info & 0xffffff, (info >> 24) & 1, (info >> 25) & 3,
                   (info >> 27) & 1, (info >> 28) & 1))
            pos += 8
    if a_syms % 12:
        sys.exit("syms size %d is no multiple of 12" % a_syms)
    syms = []
    for k in range(a_syms // 12):
        syms.append(struct.unpack("<IBBhI", data[pos:pos + 12]))
        pos += 12
    strings = b""
    if pos < len(data):
        strsize = struct.unpack("<I", data[pos:pos + 4])[0]
        strings = data[pos:pos + strsize]
        if len(strings) != strsize or strsize < 5 or strings[-1] != 0:
            sys.exit("bad string table of %d bytes" % strsize)
        print("strings %d" % strsize)
        pos += strsize
    for k, (strx, ntype, other, desc, value) in enumerate(syms):
        name = ""
        if strx:
            if strx < 4 or strx >= len(strings):
                sys.exit("symbol %d: string offset %d outside the table" % (k, strx))
            name = strings[strx:strings.index(b"\0", strx)].decode()
        print("sym %d: type 0x%02x other 0x%02x desc %d value 0x%x name <%s>" %
              (k, ntype, other, desc, value, name))
    if pos != len(data):
        sys.exit("%d bytes after the string table" % (len(data) - pos))
    print("end")


main()
