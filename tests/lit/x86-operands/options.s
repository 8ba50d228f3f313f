# The x86 backend's options: -cpudebug= with a number and -m with a
# processor selection; anything else goes on to the unknown-option message.

# Every selection and trace value is consumed without a message.
# RUN: %ruvo_x86 -quiet -o %t -m8086 -mi186 -mi286 -mi386 -mi486 -mi586 -mpentium -mi686 -mpentiumpro -mpentium4 -mk6 -mathlon -msledgehammer -m64 %s 2>&1 | count 0
# RUN: %ruvo_x86 -quiet -o %t -cpudebug=0 -cpudebug=0x10 -cpudebug=010 -cpudebug= %s 2>&1 | count 0

# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t -cpudebug=abc -mfoo -mI386 -m -m64x -cpudebug %s 2>&1 | FileCheck %s
# CHECK: error 15: unknown option <-cpudebug=abc>
# CHECK: error 15: unknown option <-mfoo>
# CHECK: error 15: unknown option <-mI386>
# CHECK: error 15: unknown option <-m>
# CHECK: error 15: unknown option <-m64x>
# CHECK: error 15: unknown option <-cpudebug>
