; Text row addresses and the text window: clearing and scrolling it.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"

        .export row_base, bascalc, vtab, vtabz, home, clreop, cleolz, scroll

        .code

; A = text row 0-23, X = zero-page address of a pointer: the pointer gets the
; row's first address in text page 1, $0400 + (row mod 8) * $80 + (row div 8) * 40.
; A and Y are kept.
row_base:
        pha
        and #$18                ; (row div 8) * 8
        sta 0,x
        asl a
        asl a                   ; (row div 8) * 32
        ora 0,x                 ; (row div 8) * 40
        sta 0,x
        pla
        pha
        lsr a                   ; odd rows start half a page further on
        and #$03
        ora #>TEXTPAGE1
        sta 1,x
        lda #0
        ror a
        ora 0,x
        sta 0,x
        pla
        rts

; A = text row: BASL/BASH = its first address. Registers kept.
bascalc:
        phx
        ldx #BASL
        jsr row_base
        plx
        rts

vtab:
        lda CV
; A = row: BASL/BASH = the window's first column in that row.
vtabz:
        jsr bascalc
        clc
        lda BASL
        adc WNDLFT
        sta BASL
        rts

home:
        lda WNDTOP
        sta CV
        stz CH
; Clears from the cursor to the end of its line and every window line below.
clreop:
        ldy CH
        lda CV
@line:  pha
        jsr vtabz
        jsr cleolz
        ldy #0
        pla
        inc a
        cmp WNDBTM
        bcc @line
        jmp vtab

; Clears the cursor line from window column Y to its end.
cleolz:
        lda #' ' | $80
@next:  cpy WNDWDTH
        bcs @done
        sta (BASL),y
        iny
        bra @next
@done:  rts

; Moves every window line up by one and clears the last one; BASL/BASH end
; at the cursor line.
scroll:
        lda WNDTOP
        pha
        jsr vtabz
@line:  lda BASL                ; the line just reached becomes the destination
        sta BAS2L
        lda BASH
        sta BAS2H
        pla
        inc a
        cmp WNDBTM
        bcs @last
        pha
        jsr vtabz
        ldy WNDWDTH
        beq @line
@copy:  dey
        lda (BASL),y
        sta (BAS2L),y
        tya
        bne @copy
        bra @line
@last:  ldy #0
        jsr cleolz
        jmp vtab
