# Writes a source of N labels with long names, each a word that names
# another (argv[2]): a symbol table of many times a listing buffer's size.
import sys

n = int(sys.argv[1])
with open(sys.argv[2], "w") as src:
    for i in range(n):
        src.write("long_label_name_for_the_symbol_table_%d: .long long_label_name_for_the_symbol_table_%d\n"
                  % (i, (i * 7) % n))
