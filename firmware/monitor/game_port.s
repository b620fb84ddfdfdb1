; The paddles.

        .setcpu "65SC02"
        .include "hardware.inc"

        .export pread

        .code

; X = paddle 0-3: Y = how long its timer ran, 0-255.
pread:
        lda PTRIG
        ldy #0
        nop
        nop
@count: lda PADDL0,x
        bpl @done
        iny
        bne @count
        dey
@done:  rts
