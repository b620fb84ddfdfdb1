; The hi-res cursor: placing it, moving it a pixel at a time, plotting at it
; and the colours. A row of the page starts at
;   HPAG * 256 + (y mod 8) * $400 + ((y div 8) mod 8) * $80 + (y div 64) * 40,
; pixel x lies in byte column x div 7, bit x mod 7 (bit 7 of a byte chooses
; its colour group). A colour byte's pixels are lit in alternate columns of
; the screen, so in odd byte columns a two-colour pattern has its seven pixel
; bits inverted; HCOLOR1 always holds the pattern for the cursor's column.

        .setcpu "65SC02"
        .include "zeropage.inc"

        .export hposn, hplot, hfind, sethcol, plot_point, other_column_colour
        .export cursor_up, cursor_right, cursor_down, cursor_left

        .code

; A = y: HBASL/HBASH = the row's first byte on page HPAG. Registers kept.
hires_row:
        pha
        and #$C0                ; (y div 64) * 64
        lsr a
        sta HBASL               ; * 32
        lsr a
        lsr a                   ; * 8
        ora HBASL
        sta HBASL               ; * 40
        pla
        pha
        asl a
        asl a
        asl a
        asl a
        and #$80                ; odd eighths: half a page on
        ora HBASL
        sta HBASL
        pla
        pha
        and #$07
        asl a
        asl a                   ; (y mod 8) * 4 pages
        sta HBASH
        pla
        pha
        lsr a
        lsr a
        lsr a
        lsr a
        and #$03                ; ((y div 8) mod 8) div 2 pages
        ora HBASH
        ora HPAG
        sta HBASH
        pla
        rts

; A = y, X = x low, Y = x high: the cursor at (x, y), HCOLOR1 from HCOLOR for
; its column. Y = HNDX on return; A and X are lost.
hposn:
        sta HGRY
        stx HGRX
        sty HGRX+1
        jsr hires_row
        lda HGRX
        ldx #0
        cpy #0
        beq @divide
        ldx #256 / 7
        clc
        adc #256 .mod 7
@divide:
        cmp #7
        bcc @found
        sbc #7                  ; carry is set
        inx
        bra @divide
@found: stx HNDX
        tax
        lda pixel_masks,x
        sta HMASK
        lda HCOLOR
        sta HCOLOR1
        lda HNDX
        lsr a
        bcc @even
        jsr other_column_colour
        sta HCOLOR1
@even:  ldy HNDX
        rts

hplot:
        jsr hposn
; Y = HNDX: the cursor's pixel and its byte's colour group take HCOLOR1.
plot_point:
        lda HCOLOR1
        eor (HBASL),y
        and HMASK
        eor (HBASL),y
        sta (HBASL),y
        rts

; HGRX/HGRY from the row base, HNDX and HMASK: the inverse of hposn.
hfind:
        lda HBASH
        and #$1C
        lsr a
        lsr a                   ; y mod 8
        sta HGRY
        lda HBASH
        and #$03
        asl a
        asl a
        asl a
        asl a                   ; ((y div 8) mod 8) div 2 * 16
        ora HGRY
        bit HBASL
        bpl @third
        ora #$08
@third: sta HGRY
        lda HBASL
        and #$7F
        cmp #80
        bcs @last_third
        cmp #40
        bcc @x
        lda #64
        bra @add_third
@last_third:
        lda #128
@add_third:
        ora HGRY
        sta HGRY
@x:     lda HNDX                ; HNDX * 8 - HNDX
        sta HGRX
        stz HGRX+1
        ldx #3
@times8:
        asl HGRX
        rol HGRX+1
        dex
        bne @times8
        sec
        lda HGRX
        sbc HNDX
        sta HGRX
        bcs @pixel
        dec HGRX+1
@pixel: lda HMASK               ; plus the pixel's bit number
        and #$7F
@bit:   lsr a
        beq @done
        inc HGRX
        bne @bit
        inc HGRX+1
        bra @bit
@done:  rts

; X = colour 0-7 (black, green, violet, white, black, orange, blue, white):
; HCOLOR and HCOLOR1 hold its byte.
sethcol:
        lda hires_colours,x
        sta HCOLOR
        sta HCOLOR1
        rts

; A = HCOLOR1 as it goes for the neighbouring byte columns: the pixel bits of
; a two-colour pattern (bits 6 and 5 differ) inverted, black and white as
; they are. X and Y are kept.
other_column_colour:
        lda HCOLOR1
        asl a
        eor HCOLOR1
        and #$40
        beq @same
        lda HCOLOR1
        eor #$7F
        rts
@same:  lda HCOLOR1
        rts

; One pixel's move of the cursor, HGRX/HGRY along with it. A is lost; X and
; Y are kept.
cursor_right:
        inc HGRX
        bne @mask
        inc HGRX+1
@mask:  lda HMASK
        asl a
        bmi @next_column        ; it was the byte's last pixel
        ora #$80
        sta HMASK
        rts
@next_column:
        lda #$81
        sta HMASK
        inc HNDX
        bra new_column

cursor_left:
        lda HGRX
        bne @low
        dec HGRX+1
@low:   dec HGRX
        lda HMASK
        and #$7F
        lsr a
        bcs @previous_column    ; it was the byte's first pixel
        ora #$80
        sta HMASK
        rts
@previous_column:
        lda #$C0
        sta HMASK
        dec HNDX
new_column:
        jsr other_column_colour
        sta HCOLOR1
        rts

cursor_down:
        inc HGRY
        lda HGRY
        jmp hires_row

cursor_up:
        dec HGRY
        lda HGRY
        jmp hires_row

        .rodata

pixel_masks:
        .byte $81, $82, $84, $88, $90, $A0, $C0
hires_colours:
        .byte $00, $2A, $55, $7F, $80, $AA, $D5, $FF
