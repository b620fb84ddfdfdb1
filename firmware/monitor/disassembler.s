; The monitor's L command: one instruction per line, as
;   0300-  A9 C1     LDA #$C1

        .setcpu "65SC02"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export list_line, instdsp
        .import new_line, prbyte
        .import opcode_mnemonics, opcode_modes, mnemonic_names, bit_number_mnemonics
        .import mode_lengths, mode_formats, mode_format_starts

        .code

; Lists the instruction at PCL/PCH and moves PCL/PCH on to the next one.
list_line:
        jsr instdsp
        clc
        lda PCL
        adc LENGTH
        sta PCL
        bcc @done
        inc PCH
@done:  rts

; INSTDSP: lists the instruction at PCL/PCH on a line of its own; LENGTH =
; its length in bytes.
instdsp:
        jsr new_line
        lda PCH
        ldx PCL
        jsr PRNTAX
        lda #'-' | $80
        jsr COUT
        jsr space
        lda (PCL)
        tax
        lda opcode_modes,x
        sta FORMAT
        tay
        lda mode_lengths,y
        sta LENGTH
        ldy #0                  ; the instruction's bytes in three columns
@byte:  jsr space
        cpy LENGTH
        bcs @no_byte
        lda (PCL),y
        jsr prbyte
        bra @next
@no_byte:
        jsr space
        jsr space
@next:  iny
        cpy #3
        bne @byte
        jsr space
        jsr space
        jsr show_mnemonic
        jsr space
        jmp show_operand

show_mnemonic:
        lda (PCL)
        tax
        lda opcode_mnemonics,x
        pha
        sta A3L                 ; three letters each
        asl a
        adc A3L
        tay
        ldx #3
@letter:
        lda mnemonic_names,y
        ora #$80
        jsr COUT
        iny
        dex
        bne @letter
        pla
        ldx #3
@bit_op:
        cmp bit_number_mnemonics,x
        beq @bit_number
        dex
        bpl @bit_op
        rts
@bit_number:
        lda (PCL)
        lsr a
        lsr a
        lsr a
        lsr a
        and #7
        ora #'0' | $80
        jmp COUT

; Walks the format of the instruction's addressing mode.
show_operand:
        ldx FORMAT
        lda mode_format_starts,x
        tax
@char:  lda mode_formats,x
        beq @done
        cmp #'1'
        beq @byte
        cmp #'2'
        beq @word
        cmp #'R'
        beq @target
        ora #$80
        jsr COUT
@next:  inx
        bra @char
@done:  rts
@word:  ldy #2
        lda (PCL),y
        jsr prbyte
@byte:  ldy #1
        lda (PCL),y
        jsr prbyte
        bra @next
@target:
        phx
        jsr branch_target
        plx
        bra @next

; Prints $hhhh: the address after the instruction plus its last byte, signed.
branch_target:
        ldy LENGTH
        dey
        lda (PCL),y
        ldy #0
        cmp #$80
        bcc @forward
        dey                     ; a backward branch: the offset's high byte is $FF
@forward:
        clc
        adc PCL
        sta A3L
        tya
        adc PCH
        sta A3H
        clc
        lda A3L
        adc LENGTH
        sta A3L
        bcc @print
        inc A3H
@print: lda #'$' | $80
        jsr COUT
        lda A3H
        ldx A3L
        jmp PRNTAX

space:
        lda #' ' | $80
        jmp COUT
