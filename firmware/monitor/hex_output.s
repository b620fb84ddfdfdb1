; Printing through COUT: hex numbers, carriage returns and the error mark.

        .setcpu "65SC02"
        .include "monitor_entries.inc"

        .export prbyte, prhex, crout, prerr

        .code

prbyte:
        pha
        lsr a
        lsr a
        lsr a
        lsr a
        jsr hex_digit
        pla
prhex:
        and #$0F
hex_digit:
        ora #'0' | $80
        cmp #('9' + 1) | $80
        bcc @print
        adc #('A' - '9' - 2)    ; carry is set: one more
@print: jmp COUT

crout:
        lda #$8D
        jmp COUT

prerr:
        ldx #0
@char:  lda error_mark,x
        ora #$80
        jsr COUT
        inx
        cpx #error_mark_end - error_mark
        bne @char
        jmp BELL

        .rodata

error_mark:
        .byte "ERR"
error_mark_end:
