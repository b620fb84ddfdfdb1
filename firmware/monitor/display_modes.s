; Choosing what the screen shows, and the text window that goes with it.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"

        .export init, settxt, setgr, setwnd
        .import vtab, clrtop

        .code

init:
        lda LORES
settxt:
        lda TXTSET
        lda LOWSCR
        lda #0
        bra setwnd

; Lo-res graphics; the window keeps the four text lines below the picture.
setgr:
        lda TXTCLR
        lda MIXSET
        lda LORES
        jsr clrtop
        lda #20

; A = top row: a window of full width from there to the bottom, cursor on its
; last line.
setwnd:
        sta WNDTOP
        stz WNDLFT
        lda #40
        sta WNDWDTH
        lda #24
        sta WNDBTM
        lda #23
        sta CV
        jmp vtab
