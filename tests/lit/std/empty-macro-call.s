# A call of a macro that writes nothing makes no section, with or without a
# listing (the look-up of repeated lines, which a listing turns off, made the
# default section before the line was known to be a macro call).
# RUN: %ruvo_x86 -quiet -Fsrec -o %t.srec %s
# RUN: %ruvo_x86 -quiet -Fsrec -L %t.lst -o %t.L.srec %s
# RUN: count 0 < %t.srec
# RUN: cmp %t.srec %t.L.srec
        .macro nothing
        .endm
        nothing
        nothing
