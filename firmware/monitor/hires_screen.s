; Choosing a hi-res page and filling it.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "hires_entries.inc"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export text, hgr2, hgr, bkgnd
        .import other_column_colour

        .code

text:
        bit LOWSCR
        jmp SETTXT

hgr2:
        bit HISCR
        bit MIXCLR
        lda #>HIRESPAGE2
        bra show_hires
hgr:
        bit LOWSCR
        bit MIXSET
        lda #>HIRESPAGE1
show_hires:
        sta HPAG
        bit HIRES
        bit TXTCLR
        jmp HCLR

; Every byte of the page HPAG: HCOLOR1 in even byte columns, the same colour
; for odd ones (the colour's pixels fall on the other parity there). HCOLOR1
; is kept.
bkgnd:
        lda HPAG
        sta SHAPEH
        stz SHAPEL
        jsr other_column_colour
        sta COUNTH
        ldx #>$2000             ; pages
        ldy #0
@pair:  lda HCOLOR1
        sta (SHAPEL),y
        iny
        lda COUNTH
        sta (SHAPEL),y
        iny
        bne @pair
        inc SHAPEH
        dex
        bne @pair
        rts
