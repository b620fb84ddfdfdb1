; Menu item 5: about a second of a tone near 440 Hz.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "monitor_entries.inc"
        .include "demo_zeropage.inc"

        .export tone_screen
        .import print

HALF_PERIODS = 880
HALF_PERIOD_WAIT = 19           ; WAIT's argument for about 1.1 ms at 1 MHz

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
        lda NUMBER
        bne @count
        dec NUMBER+1
@count: dec NUMBER
        lda NUMBER
        ora NUMBER+1
        bne @click
        rts
