; The monitor's memory range routines: stepping through A1..A2, the block
; move and the comparison.

        .setcpu "65SC02"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export nxta1, move, verify
        .import new_line

        .code

; Carry set when A1 has reached A2; A1 then moves on by one.
nxta1:
        lda A1L
        cmp A2L
        lda A1H
        sbc A2H
        inc A1L
        bne @done
        inc A1H
@done:  rts

; Y = 0: the bytes A1..A2 copied to A4 on, lowest first; A1 and A4 end past
; the last byte.
move:
        lda (A1L),y
        sta (A4L),y
        jsr NXTA4
        bcc move
        rts

; Y = 0: A1..A2 compared with A4 on; each byte that differs is shown as
; "AAAA-XX (YY)", A1's address and byte, then A4's byte.
verify:
        lda (A1L),y
        cmp (A4L),y
        beq @next
        jsr new_line
        lda A1H
        ldx A1L
        jsr PRNTAX
        lda #'-' | $80
        jsr COUT
        lda (A1L),y
        jsr PRBYTE
        lda #' ' | $80
        jsr COUT
        lda #'(' | $80
        jsr COUT
        lda (A4L),y
        jsr PRBYTE
        lda #')' | $80
        jsr COUT
@next:  jsr NXTA4
        bcc verify
        rts
