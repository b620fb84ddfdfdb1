; The monitor's command line:
;   300          show the byte at $0300
;   300.30F      show $0300-$030F, eight bytes a line; .310 goes on from there
;   (return)     show the bytes that follow, up to a multiple of eight
;   300: A9 00   store bytes from $0300 on; a line that starts with ':' goes on
;   300G         run the program at $0300; its RTS comes back to the monitor
;   300L         list 20 instructions from $0300; L alone lists the next 20
;   1 Ctrl-P     print through slot 1 (0 Ctrl-P: the screen again)
;   1 Ctrl-K     read keys through slot 1 (0 Ctrl-K: the keyboard again)
; Several commands may share a line.

        .setcpu "65SC02"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export monz, new_line
        .import getln, crout, bell, prbyte, prntax, list_line, inport, outport

        .code

monz:
        lda #'*' | $80
        sta PROMPT
        jsr new_line
        jsr getln
        jsr run_line
        bra monz

; A carriage return unless the cursor is at the start of a line.
new_line:
        lda CH
        beq @done
        jsr crout
@done:  rts

run_line:
        stz MODE
        ldy #0
        lda INBUF
        cmp #$8D
        bne @command
        lda A1L                 ; a bare return: on to the next multiple of eight
        ora #7
        sta A2L
        lda A1H
        sta A2H
        jmp show_bytes
@command:
        jsr read_number
        sty YSAV
        ldx #command_keys_end - command_keys - 1
@find:  cmp command_keys,x
        beq @found
        dex
        bpl @find
        jmp bell                ; not a command: the rest of the line is dropped
@found: pha
        txa
        asl a
        tax
        jsr @run
        pla
        cmp #$8D
        beq @done
        cmp #'G' | $80          ; the program run may have used the line buffer
        beq @done
        ldy YSAV
        iny
        bra @command
@done:  rts
@run:   jmp (command_routines,x)

; From INBUF,Y on: skips spaces and reads hex digits into A2 (DIGITS bit 7
; tells whether there were any). Y ends at the character after them, which
; is returned in A in upper case.
read_number:
        stz A2L
        stz A2H
        stz DIGITS
@space: lda INBUF,y
        cmp #' ' | $80
        bne @digit
        iny
        bra @space
@digit: lda INBUF,y
        jsr upper_case
        sec
        sbc #'0' | $80
        cmp #10
        bcc @add
        sbc #'A' - '0' - 10     ; carry is set
        cmp #10
        bcc @end
        cmp #16
        bcs @end
@add:   ldx #4
@shift: asl A2L
        rol A2H
        dex
        bne @shift
        ora A2L
        sta A2L
        lda #$80
        sta DIGITS
        iny
        bra @digit
@end:   lda INBUF,y
upper_case:
        cmp #'a' | $80
        bcc @done
        cmp #('z' + 1) | $80
        bcs @done
        sbc #('a' - 'A' - 1)    ; carry is clear: one more
@done:  rts

; A space or a return ends a number typed on its own: stored after ':',
; the end of a range after '.', otherwise the address of one byte to show.
end_number:
        bit DIGITS
        bpl @done
        lda MODE
        cmp #':' | $80
        beq store_byte
        stz MODE
        cmp #'.' | $80
        beq show_bytes
        lda A2L
        sta A1L
        lda A2H
        sta A1H
        bra show_bytes
@done:  rts

store_byte:
        lda A2L
        sta (A4L)
        inc A4L
        bne @done
        inc A4H
@done:  rts

; Shows A1 to A2 (just A1 when A2 lies below it), eight bytes a line, and
; leaves A1 just past the last byte shown.
show_bytes:
        jsr address_line
@byte:  lda #' ' | $80
        jsr COUT
        lda (A1L)
        jsr prbyte
        lda A1L                 ; carry set once A1 has reached A2
        cmp A2L
        lda A1H
        sbc A2H
        inc A1L
        bne @moved
        inc A1H
@moved: bcs @done
        lda A1L
        and #7
        bne @byte
        jsr address_line
        bra @byte
@done:  rts

address_line:
        jsr new_line
        lda A1H
        ldx A1L
        jsr prntax
        lda #'-' | $80
        jmp COUT

range:
        jsr take_address
        lda #'.' | $80
        sta MODE
        rts

store:
        bit DIGITS
        bpl @mode
        lda A2L
        sta A4L
        lda A2H
        sta A4H
@mode:  lda #':' | $80
        sta MODE
        rts

go:
        jsr take_address
        jmp (A1L)

list:
        bit DIGITS
        bpl @list
        lda A2L
        sta PCL
        lda A2H
        sta PCH
@list:  lda #20
@line:  pha
        jsr list_line
        pla
        dec a
        bne @line
        rts

printer:
        lda A2L
        jmp outport

keyboard:
        lda A2L
        jmp inport

; A typed number becomes the address the command works on.
take_address:
        bit DIGITS
        bpl @done
        lda A2L
        sta A1L
        lda A2H
        sta A1H
@done:  rts

        .rodata

command_keys:
        .byte $8D, ' ' | $80, '.' | $80, ':' | $80, 'G' | $80, 'L' | $80, $90, $8B
command_keys_end:
command_routines:
        .word end_number, end_number, range, store, go, list, printer, keyboard
