; Lo-res graphics: 40 columns by 48 rows of blocks, two rows in each byte of
; text page 1 (the upper block in the low nibble).

        .setcpu "65SC02"
        .include "zeropage.inc"

        .export plot, plot_row, hline, vline, clear_rows, gbascalc, setcol, scrn
        .import row_base

        .code

; A = text row: GBASL/GBASH = its first address. Registers kept.
gbascalc:
        phx
        ldx #GBASL
        jsr row_base
        plx
        rts

; A = block row 0-47, Y = column: the block takes COLOR. Y is kept.
plot:
        lsr a
        php
        jsr gbascalc
        plp
        lda #$0F                ; even rows: the low nibble
        bcc @mask
        lda #$F0
@mask:  sta MASK
; Y = column in the row GBASL points at, under the nibble MASK selects.
plot_row:
        lda (GBASL),y
        eor COLOR
        and MASK
        eor (GBASL),y
        sta (GBASL),y
        rts

; A = row, Y = first column, H2 = last column.
hline:
        jsr plot
@next:  cpy H2
        bcs @done
        iny
        jsr plot_row
        bra @next
@done:  rts

; A = first row, Y = column, V2 = last row.
vline:
        pha
        jsr plot
        pla
        cmp V2
        bcs @done
        inc a
        bra vline
@done:  rts

; A = last row: blocks 0 to A of every column turn black.
clear_rows:
        sta V2
        stz COLOR
        ldy #39
@column:
        lda #0
        jsr vline
        dey
        bpl @column
        rts

; A = block row 0-47, Y = column: A = the block's colour 0-15. Y is kept.
scrn:
        lsr a
        php
        jsr gbascalc
        lda (GBASL),y
        plp
        bcc @low
        lsr a
        lsr a
        lsr a
        lsr a
@low:   and #$0F
        rts

; A = colour 0-15: COLOR holds it in both nibbles.
setcol:
        and #$0F
        sta COLOR
        asl a
        asl a
        asl a
        asl a
        ora COLOR
        sta COLOR
        rts
