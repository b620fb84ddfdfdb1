; The top 2 KB of the system ROM: every documented monitor entry at its fixed
; address, each a jump to the routine that serves it (or a short prologue that
; runs on into the entry after it), and the processor's vectors.

        .setcpu "65SC02"
        .include "monitor_entries.inc"
        .include "zeropage.inc"

        .import plot, plot_row, hline, vline, clrscr, clrtop, gbascalc, setcol
        .import prntax, reset, irq_brk, pread, init, settxt, setgr, setwnd
        .import bascalc, bell1, vtabz, clreop, home, scroll, cleolz, wait
        .import rdkey, keyin, getln, getln1, crout, prbyte, prhex, cout1
        .import inport, outport, bell, monz

; Pads up to an entry's address; the assembly fails if the code before runs past it.
.macro  at address
        .res address - *, $00
        .assert * = address, error, "an entry point runs into the next one"
.endmacro

        .segment "ENTRIES"
        .org $F800

        at PLOT
        jmp plot
        at $F80E                ; PLOT1: plot at column Y of the row already chosen
        jmp plot_row
        at HLINE
        jmp hline
        at VLINE
        jmp vline
        at CLRSCR
        jmp clrscr
        at CLRTOP
        jmp clrtop
        at GBASCALC
        jmp gbascalc
        at SETCOL
        jmp setcol
        at PRNTAX
        jmp prntax
        at RESET
        jmp reset
        at PREAD
        jmp pread
        at INIT
        jmp init
        at SETTXT
        jmp settxt
        at SETGR
        jmp setgr
        at SETWND
        jmp setwnd
        at BASCALC
        jmp bascalc
        at BELL1
        jmp bell1
        at VTAB
        lda CV
        at VTABZ
        jmp vtabz
        at CLREOP
        jmp clreop
        at HOME
        jmp home
        at SCROLL
        jmp scroll
        at CLREOL
        ldy CH
        at CLEOLZ
        jmp cleolz
        at WAIT
        jmp wait
        at RDKEY
        jmp rdkey
        at KEYIN
        jmp keyin
        at GETLNZ
        jsr CROUT
        at GETLN
        jmp getln
        at GETLN1
        jmp getln1
        at CROUT1
        jsr CLREOL
        at CROUT
        jmp crout
        at PRBYTE
        jmp prbyte
        at PRHEX
        jmp prhex
        at COUT
        jmp (CSWL)
        at COUT1
        jmp cout1
        at SETKBD
        lda #0
        at INPORT
        jmp inport
        at SETVID
        lda #0
        at OUTPORT
        jmp outport
        at BELL
        jmp bell
        at IORTS
        rts
        at MON
        cld
        jsr BELL
        at MONZ
        jmp monz

        at $FFFA
        .word $03FB             ; NMI: a jump a program may place in page 3
        .word RESET
        .word irq_brk
