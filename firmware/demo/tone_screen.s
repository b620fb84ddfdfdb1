; Menu item 5: about a second of a tone near 440 Hz.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "monitor_entries.inc"
        .include "demo_zeropage.inc"

        .export tone_screen
        .import print

; A half period is 1,161 cycles of the 1,020,484 Hz clock (439.5 Hz): WAIT's
; share, a short count to fill it out, and the loop's own instructions.
HALF_PERIODS = 880
HALF_PERIOD_WAIT = 18
HALF_PERIOD_PAD = 13            ; DEX/BNE turns after WAIT

        .code

tone_screen:
        jsr HOME
        jsr print
        .byte "A TONE OF ABOUT 440 HZ", 0
        lda #<HALF_PERIODS
        sta NUMBER
        lda #>HALF_PERIODS
        sta NUMBER+1
@click: bit SPKR
        lda #HALF_PERIOD_WAIT
        jsr WAIT
        ldx #HALF_PERIOD_PAD
@pad:   dex
        bne @pad
        lda NUMBER
        bne @count
        dec NUMBER+1
@count: dec NUMBER
        lda NUMBER
        ora NUMBER+1
        bne @click
        rts
