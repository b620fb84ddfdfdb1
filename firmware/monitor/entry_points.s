; The top 2 KB of the system ROM: every documented monitor entry at its fixed
; address, most of them a jump to the routine that serves it, some a short
; prologue that runs on into the entry after it or a routine small enough to
; sit in place, and the processor's vectors with the break handler. The
; language card's RAM starts as a copy of the ROM and programs that load it
; leave this area alone, so a BRK taken while the RAM is shown still finds
; the handler here.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "monitor_entries.inc"
        .include "placement.inc"
        .include "zeropage.inc"

        .import plot, plot_row, hline, vline, clear_rows, gbascalc, setcol, scrn
        .import instdsp, reset, power_up, show_break, init, settxt, setgr, setwnd
        .import bascalc, bell1, backspace, up, vtabz, clreop, home, line_feed
        .import scroll, cleolz, wait, nxta1, rdkey, keyin, rdchar, getln, getln1
        .import crout, prbyte, prhex, cout1, move, verify, inport, outport
        .import prerr, save, monz, boot_below

        .segment "ENTRIES"
        .org $F800

        at PLOT
        jmp plot
        at PLOT1
        jmp plot_row
        at HLINE
        jmp hline
        at VLINE
        jmp vline
        at CLRSCR
        lda #47
        bra CLRSC2
        at CLRTOP
        lda #39
        at CLRSC2
        jmp clear_rows
        at GBASCALC
        jmp gbascalc
        at SETCOL
        jmp setcol
        at SCRN
        jmp scrn
        at INSTDSP
        jmp instdsp
        at PRNTYX
        tya
        at PRNTAX
        jsr PRBYTE
        at PRNTX
        txa
        jmp PRBYTE
        at PRBLNK
        ldx #3
        at PRBL2
@blank: lda #' ' | $80
        jsr COUT
        dex
        bne @blank
        rts

; BRK: A, X, Y, P and S (as before the BRK) at ACC ... SPNT, and at PCL/PCH
; the address BRK pushed, the BRK's own plus two (past its signature byte);
; then on through BRKV. An interrupt request (B clear) goes on through IRQV
; with A, X, Y untouched and the return address and P on the stack for RTI.
irq_brk:
        sta ACC
        pla                     ; the status that BRK pushed
        pha
        asl a
        asl a
        asl a                   ; B into bit 7
        bmi @break
        lda ACC
        jmp (IRQV)
@break: pla
        sta STATUS
        stx XREG
        sty YREG
        pla
        sta PCL
        pla
        sta PCH
        tsx
        stx SPNT
        cld
        jmp (BRKV)

        at OLDBRK               ; the monitor runs from the ROM
        bit ROMIN
        jmp show_break
        at RESET
        jmp reset
        at PWRUP
        jmp power_up
        at SLOOP                ; a card whose boot failed goes on with the scan
        ldx LOC1
        jmp boot_below
        at PREAD                ; X = paddle 0-3: Y = how long its timer ran
        lda PTRIG               ; identification routines look for this LDA
        ldy #0
        nop
        nop
@count: lda PADDL0,x
        bpl @done
        iny
        bne @count
        dey
@done:  rts
        at INIT
        jmp init
        at SETTXT
        jmp settxt
        at SETGR
        jmp setgr
        at SETWND
        jmp setwnd
        at MODEL_ID
        .byte $EA
        at BASCALC
        jmp bascalc
        at BELL1
        jmp bell1
        at BS
        jmp backspace
        at UP
        jmp up
        at VTAB
        lda CV
        at VTABZ
        jmp vtabz
        at CLREOP
        jmp clreop
        at HOME
        jmp home
        at CR
        lda #0
        sta CH
        at LF
        jmp line_feed
        at SCROLL
        jmp scroll
        at CLREOL
        ldy CH
        at CLEOLZ
        jmp cleolz
        at WAIT
        jmp wait
        at NXTA4
        inc A4L
        bne NXTA1
        inc A4H
        at NXTA1
        jmp nxta1
        at RDKEY
        jmp rdkey
        at KEYIN
        jmp keyin
        at RDCHAR
        jmp rdchar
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
        at IDROUTINE
        rts
        at MOVE
        jmp move
        at VERIFY
        jmp verify
        at SETINV
        ldy #$3F
        bra set_flag
        at SETNORM
        ldy #$FF
set_flag:
        sty INVFLG
        rts
        at SETKBD
        lda #0
        at INPORT
        jmp inport
        at SETVID
        lda #0
        at OUTPORT
        jmp outport
        at PRERR
        jmp prerr
        at BELL
        lda #$87
        jmp COUT
        at RESTORE
        lda STATUS
        pha
        lda ACC
        ldx XREG
        ldy YREG
        plp
        rts
        at SAVE
        jmp save
        at IORTS
        rts
        at OLDRST
        jsr SETNORM
        jsr INIT
        jsr SETVID
        jsr SETKBD
        at MON
        cld
        jsr BELL
        at MONZ
        jmp monz

        at $FFFA
        .word $03FB             ; NMI: a jump a program may place in page 3
        .word RESET
        .word irq_brk
