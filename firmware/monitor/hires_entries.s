; The hi-res entries of the BASIC ROM's range, each at its documented address:
; a jump to the routine that serves it, or (HCLR) a prologue that runs on into
; the next entry.

        .setcpu "65SC02"
        .include "hires_entries.inc"
        .include "placement.inc"
        .include "zeropage.inc"

        .import text, hgr2, hgr, bkgnd, hposn, hplot, hlin, hfind, draw, xdraw, sethcol

        .segment "HIRES"
        .org TEXT

        at TEXT
        jmp text
        at HGR2
        jmp hgr2
        at HGR
        jmp hgr
        at HCLR
        lda #0
        sta HCOLOR1
        at BKGND
        jmp bkgnd
        at HPOSN
        jmp hposn
        at HPLOT
        jmp hplot
        at HLIN
        jmp hlin
        at HFIND
        jmp hfind
        at DRAW
        jmp draw
        at XDRAW
        jmp xdraw
        at SETHCOL
        jmp sethcol
