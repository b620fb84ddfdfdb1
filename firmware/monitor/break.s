; BRK: the registers are saved in the zero page and shown, then the monitor
; takes over. No interrupt request ever reaches this machine; one that did
; would go on through IRQV.

        .setcpu "65SC02"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export irq_brk, show_break
        .import list_line, crout, prbyte

        .code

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
        pla                     ; BRK pushed its own address plus two
        sec
        sbc #2
        sta PCL
        pla
        sbc #0
        sta PCH
        tsx
        stx SPNT
        cld
        jmp (BRKV)

; BRKV's first target: the BRK instruction, the registers, the monitor.
show_break:
        jsr list_line
        jsr crout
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
        jsr prbyte
        inx
        cpx #register_names_end - register_names
        bne @register
        jmp MON

        .rodata

register_names:                 ; in the order they are saved from ACC on
        .byte "AXYPS"
register_names_end:
