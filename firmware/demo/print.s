; Printing text and numbers in the normal, inverse or flashing style.

        .setcpu "65SC02"
        .include "monitor_entries.inc"
        .include "demo_zeropage.inc"

        .export print, print_decimal, normal_style, inverse_style, flashing_style

        .code

normal_style:
        lda #$FF
        ldx #$80
        bra set_style
inverse_style:
        lda #$3F
        ldx #$00
        bra set_style
flashing_style:
        lda #$3F
        ldx #$40
set_style:
        sta TEXT_AND
        stx TEXT_ORA
        rts

; Prints the text that follows the JSR, up to a zero byte, in the current
; style, and returns to the byte after it.
print:
        pla
        sta TEXTPTR
        pla
        sta TEXTPTR+1
@next:  inc TEXTPTR
        bne @char
        inc TEXTPTR+1
@char:  lda (TEXTPTR)
        beq @done
        cmp #' '
        bcc @control
        and TEXT_AND
        ora TEXT_ORA
        jsr COUT
        bra @next
@control:
        ora #$80
        jsr COUT
        bra @next
@done:  lda TEXTPTR+1
        pha
        lda TEXTPTR
        pha
        rts

; Prints NUMBER (16 bits) in decimal without leading zeros.
print_decimal:
        ldx #4
        stz SCRATCH             ; nonzero once a digit has been printed
@power: ldy #0
@subtract:
        sec
        lda NUMBER
        sbc powers_low,x
        pha
        lda NUMBER+1
        sbc powers_high,x
        bcc @digit
        sta NUMBER+1
        pla
        sta NUMBER
        iny
        bra @subtract
@digit: pla
        tya
        ora SCRATCH
        bne @show
        txa                     ; the units are shown even when zero
        bne @skip
@show:  tya
        ora #'0' | $80
        jsr COUT
        sta SCRATCH
@skip:  dex
        bpl @power
        rts

        .rodata

;                  1    10   100  1000  10000
powers_low:  .byte <1, <10, <100, <1000, <10000
powers_high: .byte >1, >10, >100, >1000, >10000
