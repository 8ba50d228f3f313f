        .byte 1
        bogus1
