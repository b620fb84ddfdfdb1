; Choosing what the screen shows, and the text window that goes with it.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export init, settxt, setgr, setwnd
        .import vtab

        .code

; Text, lo-res when graphics is chosen, page 1, a full window.
init:
        lda LORES
        lda LOWSCR
; Text on whichever page is shown, a full window.
settxt:
        lda TXTSET
        lda #0
        bra setwnd

; Graphics with the four text lines below it, lo-res rows above them cleared;
; the window keeps those four lines. Lo-res or hi-res stays as it was.
setgr:
        lda TXTCLR
        lda MIXSET
        jsr CLRTOP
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
