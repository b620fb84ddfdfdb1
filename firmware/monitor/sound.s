; The bell and the delay loop.

        .setcpu "65SC02"
        .include "hardware.inc"

        .export bell1, wait

        .code

; About a tenth of a second of a 1 kHz tone.
bell1:
        ldy #192                ; half periods
@click: lda #12
        jsr wait
        bit SPKR
        dey
        bne @click
        rts

; A = n: waits about (26 + 27n + 5n^2) / 2 processor cycles; A ends as 0.
wait:
        sec
@outer: pha
@inner: sbc #1
        bne @inner
        pla
        sbc #1
        bne @outer
        rts
