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
