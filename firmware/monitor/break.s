; The registers as BRK and SAVE leave them at ACC ... SPNT: saving them, and
; showing them after a BRK (BRKV's first target) or for the monitor's Ctrl-E.

        .setcpu "65SC02"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export show_break, show_registers, save
        .import new_line

        .code

; SAVE: A, X, Y, P and S (the caller's return address still on the stack)
; at ACC ... SPNT; decimal mode off.
save:
        sta ACC
        stx XREG
        sty YREG
        php
        pla
        sta STATUS
        tsx
        stx SPNT
        cld
        rts

; After a BRK: the address saved, the registers, the monitor.
show_break:
        jsr new_line
        lda PCH
        ldx PCL
        jsr PRNTAX
        lda #'-' | $80
        jsr COUT
        jsr register_line
        jmp MON

; The monitor's Ctrl-E: the saved registers on a line of their own.
show_registers:
        jsr new_line
register_line:
        ldx #0
@register:
        lda #' ' | $80
        jsr COUT
        lda register_names,x
        ora #$80
        jsr COUT
        lda #'=' | $80
        jsr COUT
        lda ACC,x
        jsr PRBYTE
        inx
        cpx #register_names_end - register_names
        bne @register
        rts

        .rodata

register_names:                 ; in the order they are saved from ACC on
        .byte "AXYPS"
register_names_end:
