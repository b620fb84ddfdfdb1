; Printing through COUT: hex numbers, carriage returns and the bell.

        .setcpu "65SC02"
        .include "monitor_entries.inc"

        .export prntax, prbyte, prhex, crout, crout1, bell
        .import clreol

        .code

; A, then X, as four hex digits.
prntax:
        jsr prbyte
        txa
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

crout1:
        jsr clreol
crout:
        lda #$8D
        jmp COUT

bell:
        lda #$87
        jmp COUT
