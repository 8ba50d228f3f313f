import os
import lit.formats

config.name = "ruvo"
config.test_format = lit.formats.ShTest(execute_external=False)
config.suffixes = [".s", ".asm", ".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)
config.test_exec_root = os.path.join(config.ruvo_bin_dir, "tests", "lit")

config.environment["PATH"] = os.pathsep.join(
    [config.llvm_tools_dir, config.ruvo_bin_dir, config.environment.get("PATH", os.environ.get("PATH", ""))])

for name, prog in [("%ruvo_x86", "ruvo_x86_std"), ("%ruvo_z80", "ruvo_z80_oldstyle"),
                   ("%ruvo_6502", "ruvo_6502_oldstyle"), ("%ruvo_6800", "ruvo_6800_oldstyle"),
                   ("%ruofdump", "ruofdump")]:
    config.substitutions.append((name, os.path.join(config.ruvo_bin_dir, prog)))
config.substitutions.append(("%inputs", os.path.join(config.test_source_root, "Inputs")))

# Feature i386-run: ld links 32-bit x86 programs and this machine runs them
# (a hand-made i386 program that exits with status 42).
def ruvo_i386_runs():
    import shutil, struct, subprocess, tempfile
    ld = shutil.which("ld")
    if not ld:
        return False
    try:
        if "elf_i386" not in subprocess.run([ld, "-V"], capture_output=True, text=True).stdout:
            return False
        code = bytes([0xb8, 1, 0, 0, 0, 0xbb, 42, 0, 0, 0, 0xcd, 0x80])
        base, start = 0x08048000, 52 + 32
        ehdr = b"\x7fELF\x01\x01\x01" + bytes(9) + struct.pack(
            "<HHIIIIIHHHHHH", 2, 3, 1, base + start, 52, 0, 0, 52, 32, 1, 0, 0, 0)
        size = start + len(code)
        phdr = struct.pack("<8I", 1, 0, base, base, size, size, 5, 0x1000)
        with tempfile.TemporaryDirectory() as d:
            prog = os.path.join(d, "i386")
            with open(prog, "wb") as f:
                f.write(ehdr + phdr + code)
            os.chmod(prog, 0o755)
            return subprocess.run([prog]).returncode == 42
    except OSError:
        return False

if ruvo_i386_runs():
    config.available_features.add("i386-run")

# Feature asan: the assemblers are built with AddressSanitizer, which cannot
# start under a data-size limit (tests that set one are not run there).
def ruvo_built_with_asan():
    try:
        with open(os.path.join(config.ruvo_bin_dir, "ruvo_x86_std"), "rb") as f:
            return b"__asan_init" in f.read()
    except OSError:
        return False

if ruvo_built_with_asan():
    config.available_features.add("asan")

# Tools of other packages that some tests use as oracles: a test that names
# one in its REQUIRES line is skipped, not failed, where the tool is missing.
def ruvo_have(*tools):
    import shutil
    path = config.environment["PATH"]
    return all(shutil.which(t, path=path) for t in tools)

for feature, tools in [("binutils", ("objdump", "readelf", "ld", "objcopy", "addr2line")),
                       ("srecord", ("srec_cat", "srec_info")),
                       ("gdb", ("gdb",)),
                       ("make", ("make",)),
                       ("64tass", ("64tass",)),
                       ("dasm", ("dasm",)),
                       ("pasmo", ("pasmo",))]:
    if ruvo_have(*tools):
        config.available_features.add(feature)
