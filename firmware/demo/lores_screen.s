; Menu item 2: the sixteen lo-res colours as bars, two columns wide, on the
; full screen.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"
        .include "monitor_entries.inc"
        .include "demo_zeropage.inc"

        .export lores_screen, FIRST_BAR_COLUMN
        .import wait_key

FIRST_BAR_COLUMN = 4

        .code

lores_screen:
        lda TXTCLR
        lda MIXCLR
        lda LORES
        lda LOWSCR
        jsr CLRSCR
        lda #47
        sta V2
        stz SCRATCH             ; colour
@bar:   lda SCRATCH
        jsr SETCOL
        lda SCRATCH
        asl a
        adc #FIRST_BAR_COLUMN
        tay
        lda #0
        jsr VLINE
        iny
        lda #0
        jsr VLINE
        inc SCRATCH
        lda SCRATCH
        cmp #16
        bne @bar
        jmp wait_key
